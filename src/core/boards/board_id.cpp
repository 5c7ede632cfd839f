/*
 * Turns what a caller gives as a board id or title into a name directly inside the boards folder.
 * Ids are checked and refused when bad, while titles are reshaped until they fit.
 */
#include "core/boards/board_id.hpp"

#include "base/utf8.hpp"
#include "core/binder/file_names.hpp"
#include "core/yaml_edit/yaml_lines.hpp"

namespace vorin {
namespace {

bool ends_with_canvas(std::string_view text) { return text.ends_with(kBoardExtension); }

bool has_control_char(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    char32_t c = 0;
    const std::size_t len = decode_utf8(text, at, c);
    // A decoded length of 0 still moves on by one byte, so the loop ends.
    at += len == 0 ? 1 : len;
    if (c <= 0x1F || (c >= 0x7F && c <= 0x9F)) return true;
  }
  return false;
}

}  // namespace

Result<std::string> board_name_check(std::string_view id) {
  const std::string_view trimmed = trim_white(id);
  const bool bad = trimmed.empty() || trimmed.front() == '.' || trimmed.find('/') != std::string_view::npos ||
                   trimmed.find('\\') != std::string_view::npos || trimmed.find("..") != std::string_view::npos ||
                   ends_with_canvas(trimmed) || has_control_char(trimmed);
  if (bad) return AppError::invalid("invalid board id: " + std::string(id));
  return std::string(trimmed);
}

Result<std::string> board_path_checked(std::string_view id) {
  const std::string checked = TRY(board_name_check(id));
  return std::string(kBoardsFolder) + "/" + checked + std::string(kBoardExtension);
}

std::string board_stem_from_title(std::string_view title) {
  std::string stem = file_stem_from_title(title);
  // Repeats until a round changes nothing, since each step can leave work for another. The stem
  // "..canvas" becomes ".canvas", then empty, then "untitled", and the next round returns that
  // unchanged.
  for (;;) {
    std::string next;
    for (char c : stem)
      if (!(c == '.' && !next.empty() && next.back() == '.')) next += c;
    while (ends_with_canvas(next)) next.resize(next.size() - kBoardExtension.size());
    next = file_stem_from_title(next);
    if (next == stem) return stem;
    stem = std::move(next);
  }
}

}  // namespace vorin
