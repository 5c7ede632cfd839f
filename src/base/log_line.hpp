#pragma once
// The one logger: "[vorin] " and the message, one line on standard error.

#include <string_view>

namespace vorin {

void log_line(std::string_view message);

}  // namespace vorin
