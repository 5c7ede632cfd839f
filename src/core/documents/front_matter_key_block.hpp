#pragma once
// Replacing or removing the whole block of one top-level front matter key (its
// line and the indented lines under it), every other byte of the document kept.

#include <optional>
#include <string>
#include <string_view>

namespace vorin {

// The document with the key's block replaced by `new_line` (given without its
// line end; the opening fence's line end is added). None when the document has
// no front matter, the front matter is not UTF-8, or the key stands twice or not at all.
std::optional<std::string> replace_front_matter_key_block(std::string_view text, std::string_view key,
                                                          std::string_view new_line);

// The document without the key's block; none as above.
std::optional<std::string> remove_front_matter_key_block(std::string_view text, std::string_view key);

}  // namespace vorin
