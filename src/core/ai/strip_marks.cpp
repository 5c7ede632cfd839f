/*
 * Cuts comments out of a text by first finding their byte spans, then copying what lies between
 * them. comment_spans gathers spans from the review mark parser and from a plain search for HTML
 * comments, and hands back a sorted, merged list. strip_marks_range depends on that order for its
 * single forward pass over the text.
 */
#include "core/ai/strip_marks.hpp"

#include <algorithm>

#include "core/critic/parse_critic_marks.hpp"

namespace vorin {

namespace {

using Span = std::pair<std::size_t, std::size_t>;

// Whether a review mark opens between the two offsets. The parser leaves out
// marks written inside HTML, so the openers are looked for as text.
bool mark_opens_within(std::string_view text, std::size_t start, std::size_t end) {
  const std::string_view inside = text.substr(start, end - start);
  for (const std::string_view opener : {"{++", "{--", "{~~", "{==", "{>>"}) {
    if (inside.find(opener) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

std::vector<Span> comment_spans(std::string_view text) {
  std::vector<Span> spans;
  // A review mark opens with a brace, so a text without one skips the parser.
  const bool has_marks = text.find('{') != std::string_view::npos;
  const std::vector<CriticMark> marks = has_marks ? parse_critic_marks(text) : std::vector<CriticMark>{};
  for (const auto& mark : marks) {
    if (mark.kind == CriticKind::Comment) spans.emplace_back(mark.outer_start, mark.outer_end);
  }
  std::size_t from = 0;
  while (true) {
    const std::size_t open = text.find("<!--", from);
    if (open == std::string_view::npos) break;
    const std::size_t close = text.find("-->", open + 4);
    if (close == std::string_view::npos) break;
    const std::size_t end = close + 3;
    if (mark_opens_within(text, open, end)) {
      // A kept comment is stepped past by one byte only, so one opening later inside it is still
      // found: in "<!-- {++a <!-- b -->" the cut starts at offset 10.
      from = open + 1;
      continue;
    }
    spans.emplace_back(open, end);
    from = end;
  }
  std::sort(spans.begin(), spans.end());
  std::vector<Span> merged;
  for (const auto& span : spans) {
    if (!merged.empty() && span.first <= merged.back().second) {
      merged.back().second = std::max(merged.back().second, span.second);
    } else {
      merged.push_back(span);
    }
  }
  return merged;
}

std::string strip_marks_range(std::string_view text, std::size_t from, std::size_t to) {
  to = std::min(to, text.size());
  from = std::min(from, to);
  std::string out;
  out.reserve(to - from);
  std::size_t at = from;
  // With "ab<!--x-->cd" and the range 4 to 11, the span 2 to 10 moves `at` to 10 and only "c" is
  // returned.
  for (const auto& [start, end] : comment_spans(text)) {
    if (end <= at) continue;
    if (start >= to) break;
    if (start > at) out.append(text.substr(at, start - at));
    at = std::max(at, end);
    if (at >= to) break;
  }
  if (at < to) out.append(text.substr(at, to - at));
  return out;
}

std::string strip_marks(std::string_view text) { return strip_marks_range(text, 0, text.size()); }

}  // namespace vorin
