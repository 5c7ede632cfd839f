#pragma once
// Seeded generator of a book's documents: Markdown files with front matter.

#include <cstdint>
#include <string>
#include <vector>

namespace vorin::bench {

// `documents` texts holding `total_words` words of body in all, each with a
// front matter of the usual keys (id, title, label, status, keywords, target, meta).
std::vector<std::string> generate_documents(std::size_t documents, std::size_t total_words,
                                            std::uint64_t seed);

}  // namespace vorin::bench
