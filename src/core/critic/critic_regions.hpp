#pragma once
// The byte regions of a Markdown text in which review marks may stand.

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace vorin {

using ByteRegion = std::pair<std::size_t, std::size_t>;

// Whole lines of every paragraph and heading, and the exact span of every
// table cell; sorted, without overlaps. `text` must be valid UTF-8.
std::vector<ByteRegion> critic_regions(std::string_view text);

}  // namespace vorin
