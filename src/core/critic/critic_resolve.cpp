/*
 * Rewrites a text around its marks in two ways: one puts the caller's choice in place of each mark
 * and drops HTML comments, the other blanks some of the marked content but leaves the markers
 * standing. Both copy the text piece by piece behind a cursor that only moves forward, so the
 * marks must come in text order.
 */
#include "core/critic/critic_resolve.hpp"

#include "core/critic/parse_critic_marks.hpp"
#include "base/utf8.hpp"

namespace vorin {

namespace {

struct CommentSpan {
  std::size_t start = 0;
  std::size_t end = 0;
};

// The first complete HTML comment at or after `from`.
std::optional<CommentSpan> next_comment(std::string_view text, std::size_t from) {
  const std::size_t start = text.find("<!--", from);
  if (start == std::string_view::npos) return std::nullopt;
  // The search starts after the opener so that its own dashes cannot serve as the closer.
  const std::size_t close = text.find("-->", start + 4);
  if (close == std::string_view::npos) return std::nullopt;
  return CommentSpan{start, close + 3};
}

}  // namespace

std::string critic_resolve_text(std::string_view text, const std::vector<CriticMark>& marks,
                                const CriticChoice& choice) {
  std::string out;
  out.reserve(text.size());
  std::size_t cursor = 0;
  std::size_t index = 0;
  std::optional<CommentSpan> comment = next_comment(text, 0);
  while (true) {
    while (index < marks.size() && marks[index].outer_start < cursor) ++index;
    // A comment that began inside a replaced mark, or was given up below, lies behind the cursor;
    // the next one is looked up from there.
    if (comment && comment->start < cursor) comment = next_comment(text, cursor);
    const CriticMark* mark = index < marks.size() ? &marks[index] : nullptr;
    if (comment && (mark == nullptr || comment->start < mark->outer_start)) {
      if (mark == nullptr || comment->end <= mark->outer_start) {
        out.append(text.substr(cursor, comment->start - cursor));
        cursor = comment->end;
      } else {
        // A mark begins inside it: not a comment after all.
        out.append(text.substr(cursor, comment->start + 1 - cursor));
        // Only the "<" is passed, so the mark is still handled and a later "<!--" can still open a
        // comment. In "<!-- {++a++} -->" everything around the mark stays.
        cursor = comment->start + 1;
      }
      continue;
    }
    if (mark != nullptr) {
      out.append(text.substr(cursor, mark->outer_start - cursor));
      choice(index, *mark, out);
      cursor = mark->outer_end;
      ++index;
      continue;
    }
    out.append(text.substr(cursor));
    return out;
  }
}

std::optional<std::string> critic_strip_for_codex(std::string_view text) {
  const std::vector<CriticMark> marks = parse_critic_marks(text);
  std::string out;
  std::size_t cursor = 0;
  bool blanked = false;
  for (const CriticMark& mark : marks) {
    std::size_t from = mark.content_start;
    std::size_t to = mark.content_start;
    if (mark.kind == CriticKind::Deletion || mark.kind == CriticKind::Comment) {
      to = mark.content_end;
    } else if (mark.kind == CriticKind::Substitution) {
      // Only the old text is blanked; the "~>" and the new text stay. With no separator the span
      // is empty and the mark is skipped.
      to = mark.separator.value_or(mark.content_start);
    }
    if (from >= to) continue;
    if (!blanked) out.reserve(text.size());
    blanked = true;
    out.append(text.substr(cursor, from - cursor));
    while (from < to) {
      const char c = text[from];
      if (c == '\n' || c == '\r') {
        out.push_back(c);
        ++from;
        continue;
      }
      char32_t cp;
      const std::size_t n = decode_utf8(text, from, cp);
      // Spaces follow UTF-16 length, not bytes: a two-byte "é" becomes one space, a four-byte
      // character two. When n is 0 the step is still one byte, so the loop ends.
      out.append(n == 4 ? 2 : 1, ' ');
      from += n == 0 ? 1 : n;
    }
    cursor = to;
  }
  if (!blanked) return std::nullopt;
  out.append(text.substr(cursor));
  return out;
}

}  // namespace vorin
