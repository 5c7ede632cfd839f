#pragma once
// The title a user gives a project, a binder node or a template.

#include <string>
#include <string_view>

#include "base/result.hpp"

namespace vorin {

// The title trimmed; `invalid` "the title is empty" when nothing is left.
Result<std::string> nonblank_title(std::string_view title);

}  // namespace vorin
