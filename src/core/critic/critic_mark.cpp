/*
 * Answers questions about marks from their stored kinds and offsets alone, without reading the
 * text they point into.
 */
#include "core/critic/critic_mark.hpp"

#include <algorithm>

namespace vorin {

std::pair<std::size_t, std::size_t> critic_mark_span(const CriticMark& mark, bool reject) {
  const std::pair<std::size_t, std::size_t> nothing{mark.content_start, mark.content_start};
  const std::pair<std::size_t, std::size_t> content{mark.content_start, mark.content_end};
  switch (mark.kind) {
    case CriticKind::Insertion:
      return reject ? nothing : content;
    case CriticKind::Deletion:
      return reject ? content : nothing;
    case CriticKind::Substitution: {
      // For "{~~ab~>cd~~}" at 0 the separator is 5 and content_end 9: rejecting gives [3, 5),
      // accepting [7, 9). Without a separator all the content is old text, and the minimum keeps
      // the accepted span empty instead of running past content_end.
      const std::size_t separator = mark.separator.value_or(mark.content_end);
      if (reject) return {mark.content_start, separator};
      return {std::min(separator + 2, mark.content_end), mark.content_end};
    }
    case CriticKind::Highlight:
      return content;
    case CriticKind::Comment:
      return nothing;
  }
  return nothing;
}

bool critic_pair_at(const std::vector<CriticMark>& marks, std::size_t index) {
  // Index 0 has no mark before it, so index - 1 must not be reached.
  if (index == 0 || index >= marks.size()) return false;
  const CriticMark& comment = marks[index];
  const CriticMark& highlight = marks[index - 1];
  return comment.kind == CriticKind::Comment && highlight.kind == CriticKind::Highlight &&
         highlight.outer_end == comment.outer_start;
}

}  // namespace vorin
