#pragma once
// Board ids and the file names made from board titles.

#include <string>
#include <string_view>

#include "base/result.hpp"

namespace vorin {

inline constexpr std::string_view kBoardsFolder = "codex/boards";
inline constexpr std::string_view kBoardExtension = ".canvas";

// The trimmed id, or `invalid` "invalid board id: " + the argument as given:
// empty, a leading ".", "/" or "\", "..", a final ".canvas" (with case) or a
// control character.
Result<std::string> board_name_check(std::string_view id);

// "codex/boards/" + the checked id + ".canvas".
Result<std::string> board_path_checked(std::string_view id);

// The file stem of a new or renamed board: the store's stem of the title, with
// runs of dots made one and final ".canvas" parts dropped ("untitled" when
// nothing is left), so that every board made can be opened by its id.
std::string board_stem_from_title(std::string_view title);

}  // namespace vorin
