#pragma once
// The time text of a recent entry: whole seconds in UTC as "YYYY-MM-DDTHH:MM:SSZ" (a year of
// at least four digits); a time before 1970 counts as 1970-01-01T00:00:00Z.

#include <chrono>
#include <string>

namespace vorin {

std::string utc_stamp_text(std::chrono::system_clock::time_point when);

}  // namespace vorin
