#pragma once
// One review mark written in a document: an insertion "{++ ++}", a deletion
// "{-- --}", a substitution "{~~ old ~> new ~~}", a highlight "{== ==}" or a
// comment "{>> <<}". Positions are byte offsets into the UTF-8 text, ends exclusive.

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace vorin {

enum class CriticKind { Insertion, Deletion, Substitution, Highlight, Comment };

struct CriticMark {
  CriticKind kind = CriticKind::Insertion;
  std::size_t outer_start = 0;    // the opener's first byte
  std::size_t outer_end = 0;      // after the closer (content_end + 3)
  std::size_t content_start = 0;  // after the opener (outer_start + 3)
  std::size_t content_end = 0;    // the closer's first byte
  std::optional<std::size_t> separator;  // a substitution's first "~>"

  bool operator==(const CriticMark&) const = default;
};

// Byte span [first, second) of the text that a mark stands for when every
// suggestion is accepted (reject false) or rejected (reject true). Where a
// mark stands for nothing the span is empty, at content_start.
std::pair<std::size_t, std::size_t> critic_mark_span(const CriticMark& mark, bool reject);

// True when the mark at `index` is a comment written directly after a
// highlight (the highlight's end is the comment's start). `index` must lie
// inside `marks`.
bool critic_pair_at(const std::vector<CriticMark>& marks, std::size_t index);

}  // namespace vorin
