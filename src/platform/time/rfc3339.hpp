#pragma once
// Date-times as RFC 3339 texts ("2025-03-04T10:20:30+07:00",
// "2025-03-04T03:20:30.5Z"): reading, writing, and the present moment in
// UTC or in the local time zone.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorin {

// An instant and the UTC offset it is shown with.
struct DateTime {
  std::int64_t unix_seconds = 0;  // seconds since 1970-01-01T00:00:00Z
  std::uint32_t nanos = 0;        // 0 to 999,999,999
  std::int32_t offset_seconds = 0;  // east of UTC

  // Equal instants shown with the same offset.
  bool operator==(const DateTime&) const = default;
  // Compares instants only.
  bool is_before(const DateTime& other) const {
    return unix_seconds != other.unix_seconds ? unix_seconds < other.unix_seconds : nanos < other.nanos;
  }
};

// Reads a date, "T", "t" or a space, a time with an optional fraction of
// any length (digits past the ninth are dropped), then "Z", "z" or a numeric
// offset "+hh:mm" / "-hh:mm". A leap second (:60) reads as the next second.
// None for anything else, including impossible dates.
std::optional<DateTime> parse_rfc3339(std::string_view text);

enum class Fraction {
  None,  // whole seconds
  Auto,  // 3, 6 or 9 digits as needed, none when zero
};

// Writes the date-time at its own offset: "+00:00" for a zero offset, or "Z"
// when `z_for_utc` is set and the offset is zero.
std::string format_rfc3339(const DateTime& time, Fraction fraction, bool z_for_utc = false);

// The instant shown in UTC, or at the local time zone's offset for it.
DateTime utc_date_time(std::int64_t unix_seconds, std::uint32_t nanos = 0);
DateTime local_date_time(std::int64_t unix_seconds, std::uint32_t nanos = 0);

DateTime now_utc();
DateTime now_local();

}  // namespace vorin
