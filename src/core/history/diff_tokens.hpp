#pragma once
// The tokens two texts are compared in: words, runs of white space and single
// other characters; or characters (bytes of an ASCII text, else grapheme
// clusters). Joined, the tokens give back the text exactly.

#include <string_view>
#include <vector>

#include "core/history/diff_records.hpp"

namespace vorin {

std::vector<std::string_view> diff_tokens(std::string_view text, DiffGranularity granularity);

}  // namespace vorin
