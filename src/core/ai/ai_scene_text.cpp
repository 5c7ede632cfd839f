/*
 * Finds the comments in a scene's text, cuts them out, and converts between UTF-16 positions and
 * byte offsets. comment_spans supplies sorted byte spans, and strip_marks_range walks them once to
 * copy what lies between. The conversions step through the text one character at a time, so their
 * cost grows with the distance covered.
 */
#include "core/ai/ai_scene_text.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "core/critic/parse_critic_marks.hpp"

namespace vorin {
namespace {

// Bytes and UTF-16 units of the character at `at`; a byte that is not UTF-8 is one of each.
std::pair<std::size_t, std::size_t> char_at(std::string_view text, std::size_t at) {
  char32_t c = 0;
  const std::size_t length = decode_utf8(text, at, c);
  // A length of at least one byte keeps the loops below moving forward on malformed text.
  if (length == 0) return {1, 1};
  return {length, c >= 0x10000 ? 2 : 1};
}

}  // namespace

std::vector<TextSpan> comment_spans(std::string_view text) {
  const std::vector<CriticMark> marks = parse_critic_marks(text);
  std::vector<TextSpan> spans;
  for (const CriticMark& mark : marks) {
    if (mark.kind == CriticKind::Comment) spans.emplace_back(mark.outer_start, mark.outer_end);
  }
  for (std::size_t from = 0;;) {
    const std::size_t open = text.find("<!--", from);
    if (open == std::string_view::npos) break;
    // Searching past the four opening characters stops "<!-->" from closing itself with its own
    // dashes.
    const std::size_t close = text.find("-->", open + 4);
    if (close == std::string_view::npos) break;
    const std::size_t end = close + 3;
    const bool holds_mark = std::any_of(marks.begin(), marks.end(), [&](const CriticMark& mark) {
      return mark.outer_start >= open && mark.outer_start < end;
    });
    if (holds_mark) {
      // Moves on by one byte, not past the end, so another "<!--" inside the rejected stretch
      // still gets its chance.
      from = open + 1;
      continue;
    }
    // A review comment that holds this one already leaves it out.
    const bool inside_comment = std::any_of(spans.begin(), spans.end(), [&](const TextSpan& span) {
      return span.first <= open && end <= span.second;
    });
    if (!inside_comment) spans.emplace_back(open, end);
    from = end;
  }
  // The two kinds were collected in separate passes, and strip_marks_range needs them in text
  // order.
  std::sort(spans.begin(), spans.end());
  return spans;
}

std::string strip_marks_range(std::string_view text, std::size_t from, std::size_t to) {
  to = std::min(to, text.size());
  from = std::min(from, to);
  std::string out;
  out.reserve(to - from);
  std::size_t at = from;
  for (const TextSpan& span : comment_spans(text)) {
    // For the range 10 to 20, a span of 5 to 12 becomes 10 to 12 and copying starts at 12. A span
    // wholly outside shrinks to nothing.
    const std::size_t start = std::clamp(span.first, from, to);
    const std::size_t end = std::clamp(span.second, from, to);
    if (end <= at) continue;
    if (start > at) out.append(text.substr(at, start - at));
    // `at` never moves back, so overlapping spans can't bring removed text back.
    at = std::max(at, end);
  }
  if (at < to) out.append(text.substr(at, to - at));
  return out;
}

std::string strip_marks(std::string_view text) { return strip_marks_range(text, 0, text.size()); }

std::size_t utf16_to_byte_offset(std::string_view text, std::size_t position) {
  std::size_t units = 0;
  for (std::size_t at = 0; at < text.size();) {
    // A position between the two halves of a surrogate pair gives the offset after that character:
    // in "a", an emoji, "b", position 2 gives byte 5.
    if (units >= position) return at;
    const auto [bytes, width] = char_at(text, at);
    units += width;
    at += bytes;
  }
  return text.size();
}

std::size_t utf16_length(std::string_view text, std::size_t byte_offset) {
  byte_offset = std::min(byte_offset, text.size());
  std::size_t units = 0;
  for (std::size_t at = 0; at < byte_offset;) {
    const auto [bytes, width] = char_at(text, at);
    units += width;
    at += bytes;
  }
  return units;
}

}  // namespace vorin
