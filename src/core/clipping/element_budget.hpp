#pragma once
// The element budget of a page the reader takes: a quick pass over the raw
// text, before anything is parsed, counting start tags and following how deep
// elements nest. Comments and the content of script, style, textarea and title
// are skipped; elements that never hold others by nesting (paragraphs, list
// items, cells, empty elements, ...) never deepen it.

#include <cstddef>
#include <string_view>

namespace vorin {

inline constexpr std::size_t kMaxPageStartTags = 100'000;
inline constexpr std::size_t kMaxPageNesting = 2'000;

// True while the page stays within both limits.
bool page_within_element_budget(std::string_view text);

}  // namespace vorin
