/*
 * Writes a story instant as a sort key, reads it back and compares two keys. The Gregorian year of
 * the day picks the form: from year 1 on the stored form, before that the "0000." form with a
 * shifted day. The reader picks its branch by that prefix, and the comparison works on the
 * instants read, not on the text.
 */
#include "core/calendars/story_sort.hpp"

#include <cstdio>
#include <tuple>

#include "core/calendars/gregorian_days.hpp"
#include "core/calendars/stored_when.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

// The shift is larger than the lowest supported day is negative, so a shifted day is never below
// zero. Day -5 is written as 0999999999995, and the padding to 13 digits makes the text order of
// early days follow their day order.
constexpr std::int64_t kSortShift = 1'000'000'000'000;
constexpr std::string_view kEarlyPrefix = "0000.";

std::optional<std::uint64_t> read_digits(std::string_view s) {
  if (s.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    const std::uint64_t d = static_cast<std::uint64_t>(c - '0');
    // Tested before the multiplication, since an unsigned overflow would wrap silently to a small
    // number.
    if (v > (UINT64_MAX - d) / 10) return std::nullopt;
    v = v * 10 + d;
  }
  return v;
}

}  // namespace

std::string format_story_sort(const StoryInstant& instant) {
  if (gregorian_from_fixed(instant.day).year >= 1) {
    StoryInstant plain = instant;
    // Circa is not part of the key, so an approximate and an exact date on one day get the same
    // one.
    plain.circa = false;
    if (plain.precision == DatePrecision::era) plain.precision = DatePrecision::year;
    return format_stored_when(plain);
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "0000.%013lld", static_cast<long long>(instant.day + kSortShift));
  std::string out = buf;
  if (instant.minute) {
    std::snprintf(buf, sizeof buf, ".%04u", static_cast<unsigned>(*instant.minute));
    out += buf;
  }
  return out;
}

std::optional<StoryInstant> parse_story_sort(std::string_view text) {
  const std::string_view s = trim_white_space(text);
  if (s.substr(0, kEarlyPrefix.size()) != kEarlyPrefix) {
    auto read = parse_stored_when(s);
    if (!read) return std::nullopt;
    return *read;
  }
  const std::string_view rest = s.substr(kEarlyPrefix.size());
  const auto dot = rest.find('.');
  const auto n = read_digits(rest.substr(0, dot));
  // With this limit the cast below keeps the value, and taking off the shift cannot overflow.
  if (!n || *n > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
  // A day outside the supported range is no instant at all.
  const std::int64_t day = static_cast<std::int64_t>(*n) - kSortShift;
  if (!is_story_day_in_range(day)) return std::nullopt;
  // Days from year 1 on have the stored form as their key, so the early form is refused for them.
  if (gregorian_from_fixed(day).year > 0) return std::nullopt;
  if (dot == std::string_view::npos) return StoryInstant{day, std::nullopt, DatePrecision::day, false};
  const auto minute = read_digits(rest.substr(dot + 1));
  if (!minute || *minute > UINT32_MAX) return std::nullopt;
  return StoryInstant{day, static_cast<std::uint32_t>(*minute), DatePrecision::minute, false};
}

int compare_story_sort_keys(std::string_view a, std::string_view b) {
  const auto ia = parse_story_sort(a);
  const auto ib = parse_story_sort(b);
  if (ia && ib) {
    const auto ka = std::make_tuple(ia->day, ia->minute.value_or(0));
    const auto kb = std::make_tuple(ib->day, ib->minute.value_or(0));
    if (ka != kb) return ka < kb ? -1 : 1;
    return 0;
  }
  if (ia) return -1;
  if (ib) return 1;
  return a < b ? -1 : (a == b ? 0 : 1);
}

}  // namespace vorin
