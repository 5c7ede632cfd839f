#pragma once
// A text made ready for revision comparison: the writer's annotations set
// aside (comments cut out whole, highlights keep their words but lose their
// delimiters), the way back to the source, and the paragraphs. Positions are
// byte offsets into UTF-8 text.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/search/map_offset.hpp"

namespace vorin {

struct RevisionText {
  std::string text;
  // At the start of each kept piece of the source: (position in `text`,
  // position in the source), ascending; the first is (0, 0).
  OffsetMap segments;
  // Positions in `text` where something was cut out, ascending.
  std::vector<std::size_t> cuts;
  // [start, end) of each paragraph of `text`.
  std::vector<std::pair<std::size_t, std::size_t>> paragraphs;
  bool operator==(const RevisionText&) const = default;
};

RevisionText prepare_revision_text(std::string_view source);

// The text of paragraph `index` (a slice of `text`).
std::string_view revision_line_text(const RevisionText& prepared, std::size_t index);

// The paragraphs of a text: maximal runs of lines holding more than spaces and
// tabs; a line's end leaves out its line feed and a carriage return before it.
std::vector<std::pair<std::size_t, std::size_t>> revision_paragraphs(std::string_view text);

}  // namespace vorin
