#pragma once
// Taking the assistant's notes out of a text: every comment whose content
// begins "@ai:" goes, and a highlight written just before it loses its
// delimiters (its text stays). Substitutions, insertions, deletions and the
// writer's own comments stay, so an AI edit becomes an ordinary suggestion.

#include <cstdint>
#include <string>
#include <string_view>

namespace vorin {

struct UnmarkedText {
  std::string text;  // the given text when nothing was removed
  std::uint32_t removed = 0;
};

UnmarkedText unmark_ai_edits(std::string_view text);

// Whether a comment's content (between "{>>" and "<<}") marks it as the assistant's.
bool is_ai_comment_content(std::string_view content);

}  // namespace vorin
