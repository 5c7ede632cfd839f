#pragma once
// A seeded generator of manuscript text for benchmarks: chapters of prose
// paragraphs with dialogue, emphasis, links, footnotes, scene breaks, curly
// quotes and dashes, and now and then review marks and HTML comments.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vorin::bench {

// About `words` words of Markdown; the same seed always gives the same text.
std::string generate_manuscript(uint64_t seed, std::size_t words);

}  // namespace vorin::bench
