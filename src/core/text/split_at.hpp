#pragma once
// Cutting a text at every occurrence of one character.

#include <string_view>
#include <vector>

namespace vorin {

// The pieces between the separators; n separators give n + 1 pieces (empty
// ones included), so "" gives one empty piece.
std::vector<std::string_view> split_at(std::string_view text, char separator);

}  // namespace vorin
