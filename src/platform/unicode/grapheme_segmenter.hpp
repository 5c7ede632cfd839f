#pragma once
// Extended grapheme clusters (Unicode Standard Annex #29): ICU's character
// break iterator, with the Indic conjunct rule GB9c applied on top.

#include <cstddef>
#include <string_view>
#include <vector>

namespace vorin {

// Appends to `ends` the end offset of every cluster of `text`, in order (the
// last one is text.size()). Bytes that are not UTF-8 read as U+FFFD.
// Thread-safe: each thread uses its own iterator.
void grapheme_cluster_ends(std::string_view text, std::vector<std::size_t>& ends);

}  // namespace vorin
