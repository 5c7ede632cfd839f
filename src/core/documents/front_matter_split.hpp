#pragma once
// A document text cut into byte-order mark, front matter and body.

#include <string_view>

namespace vorin {

// All parts are slices of the text given to split_front_matter.
struct FrontMatterSplit {
  std::string_view head;  // mark, fences and YAML lines; only the mark without front matter
  std::string_view yaml;  // between the fences, ending with the last YAML line's line end
  std::string_view body;  // everything after head
  bool has_front_matter = false;
  std::string_view eol = "\n";  // the opening fence's line end

  bool operator==(const FrontMatterSplit&) const = default;
};

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Never fails: a text without both fences is all body (after the mark).
FrontMatterSplit split_front_matter(std::string_view text);

// Whether the text opens with a front matter fence that no closing fence follows:
// such a text reads as all body, its would-be front matter included.
bool has_unclosed_front_matter(std::string_view text);

// The split of a text counted as having no front matter.
FrontMatterSplit split_without_front_matter(std::string_view text);

}  // namespace vorin
