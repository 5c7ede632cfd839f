#pragma once
// A scene's or entry's text as a model sees it: review comments ("{>> <<}")
// and HTML comments cut out, insertions, deletions, substitutions and
// highlights kept as written, delimiters included.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorin {

// The byte spans that are cut, in text order, without overlaps: every comment
// mark whole, and every HTML comment from "<!--" to the next "-->" unless a
// review mark opens inside it (an opening "<!--" with no later "-->" stays).
std::vector<std::pair<std::size_t, std::size_t>> comment_spans(std::string_view text);

// The bytes from `from` to `to` without the cut spans (a span crossing either
// end is cut only where it lies inside).
std::string strip_marks_range(std::string_view text, std::size_t from, std::size_t to);

std::string strip_marks(std::string_view text);

}  // namespace vorin
