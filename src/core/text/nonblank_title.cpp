/*
 * The emptiness test runs on the trimmed view, so a title of spaces is refused.
 */
#include "core/text/nonblank_title.hpp"

#include "platform/unicode/trim.hpp"

namespace vorin {

Result<std::string> nonblank_title(std::string_view title) {
  const std::string_view trimmed = trim_white_space(title);
  if (trimmed.empty()) return AppError::invalid("the title is empty");
  return std::string(trimmed);
}

}  // namespace vorin
