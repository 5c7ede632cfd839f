#pragma once
// Counting the tokens of an ASCII text, and those among them that are given
// terms, eight bytes at a time: the search that reads the texts without an
// index counts nothing else, and most texts are ASCII.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorin {

// The number of tokens of the text as `retrieval_tokens` splits an ASCII text
// (runs of ASCII letters and digits), with matches[t] set to the number of those
// tokens that fold to terms[t] (a term that is not lower-case ASCII letters and
// digits matches none). None, and `matches` unspecified, when the text is not ASCII.
std::optional<std::uint32_t> count_ascii_tokens(std::string_view text, const std::vector<std::string>& terms,
                                                std::vector<std::uint32_t>& matches);

}  // namespace vorin
