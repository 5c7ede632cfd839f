/*
 * Cuts a clock time to whole seconds and formats them as UTC text.
 */
#include "core/app/utc_stamp.hpp"

#include <algorithm>

#include "platform/time/rfc3339.hpp"

namespace vorin {

std::string utc_stamp_text(std::chrono::system_clock::time_point when) {
  // The cast rounds towards zero: 1.9 s gives 1.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
  return format_rfc3339(utc_date_time(std::max<std::int64_t>(seconds, 0)), Fraction::None, true);
}

}  // namespace vorin
