/*
 * Collects the byte spans to drop in one pass over the parsed marks, then copies the rest of the
 * text around them.
 */
#include "core/ai/unmark_ai_edits.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/critic/parse_critic_marks.hpp"

namespace vorin {

bool is_ai_comment_content(std::string_view content) { return content.starts_with("@ai:"); }

UnmarkedText unmark_ai_edits(std::string_view text) {
  const std::vector<CriticMark> marks = parse_critic_marks(text);
  std::vector<std::pair<std::size_t, std::size_t>> cut;
  UnmarkedText out;
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const CriticMark& mark = marks[i];
    if (mark.kind != CriticKind::Comment) continue;
    if (!is_ai_comment_content(text.substr(mark.content_start, mark.content_end - mark.content_start))) continue;
    ++out.removed;
    cut.emplace_back(mark.outer_start, mark.outer_end);
    // Only a highlight that touches the comment loses its delimiters: "{==a==}{>>@ai: b<<}"
    // becomes "a".
    if (i > 0 && marks[i - 1].kind == CriticKind::Highlight && marks[i - 1].outer_end == mark.outer_start) {
      const CriticMark& highlight = marks[i - 1];
      cut.emplace_back(highlight.outer_start, highlight.content_start);
      cut.emplace_back(highlight.content_end, highlight.outer_end);
    }
  }
  if (cut.empty()) {
    out.text = std::string(text);
    return out;
  }
  // The highlight's cuts lie before the comment's but were added after it, and the copy below
  // needs them in text order.
  std::sort(cut.begin(), cut.end());
  out.text.reserve(text.size());
  std::size_t at = 0;
  for (const auto& [start, end] : cut) {
    if (start > at) out.text.append(text.substr(at, start - at));
    at = std::max(at, end);
  }
  out.text.append(text.substr(at));
  return out;
}

}  // namespace vorin
