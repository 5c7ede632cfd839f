#pragma once
// The trailing comment of one YAML line.

#include <string_view>

namespace vorin {

// The part of the text from the end of the value (the blanks before the "#"
// included) to the end; empty when the text has no comment. A "#" starts a
// comment only outside quotes and brackets, first on the text or after a space
// or a tab. The text is taken as given: callers pass it without its line end.
std::string_view yaml_trailing_comment(std::string_view text);

}  // namespace vorin
