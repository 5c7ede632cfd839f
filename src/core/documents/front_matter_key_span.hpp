#pragma once
// One top-level key of a front matter, edited line by line. A key's lines are
// its key line and the lines after it that begin with a space, a tab or a
// "-" (a list written at the key's own indentation).

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/yaml_edit/yaml_lines.hpp"

namespace vorin {

// A key standing alone on one line (no continuation lines, no "|" or ">"
// block scalar) is replaced by `new_line`, or removed without one. A missing
// key with a line is inserted after the lines of the nearest earlier key of
// `order` that is present, or first; a missing key without a line changes
// nothing. None when the key spans several lines, stands twice, or is missing
// and not in `order`. `new_line` comes without its line end; `eol` is added.
std::optional<YamlLines> front_matter_key_span(const YamlLines& lines, std::string_view key,
                                               const std::optional<std::string>& new_line,
                                               std::span<const std::string_view> order, std::string_view eol);

}  // namespace vorin
