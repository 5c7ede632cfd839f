#pragma once
// The front matter that research notes are written with: a block of plain
// "key: value" lines whose values read back as the same texts.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorin {

struct FrontMatterField {
  std::string key;
  std::optional<std::string> value;  // absent: no line
};

// "---\n", "key: value\n" for each field with a value (in order), "---\n".
std::string front_matter_block(const std::vector<FrontMatterField>& fields);

// The value as written after "key: ": plain when it is not empty, has no
// white space at either end, no control character, and the
// front-matter reader reads "k: <value>" back as that same text; otherwise a
// JSON string literal (which YAML reads as the same text).
std::string front_matter_scalar(std::string_view value);

// White-space runs made one space (none at the ends), cut to `limit`
// characters, then trimmed again.
std::string squash_spaces_limit(std::string_view text, std::size_t limit);

}  // namespace vorin
