#include "core/ai/ai_log_warning.hpp"

#include <string>

#include "base/log_line.hpp"

namespace vorin {

void log_warning(std::string_view message) { log_line("ai: " + std::string(message)); }

}  // namespace vorin
