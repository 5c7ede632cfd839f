/*
 * Checks the conversion between calendar dates and day counts from 1970-01-01, along with the leap
 * year, month length and floor division helpers. Fixed cases pin known dates in both directions,
 * and a day-by-day walk then shows that no date is skipped or repeated.
 */
#include "platform/time/civil_days.hpp"

#include <gtest/gtest.h>

#include <array>
#include <utility>

namespace vorin {
namespace {

struct DayCase {
  std::int64_t days;
  CivilDate date;
};

TEST(CivilDays, DatesAndDayCountsBothWays) {
  // The cases sit around leap days and the epoch: day 59 is 31 + 28 days into 1970. Year 0 exists
  // and is a leap year, with negative years before it. The last case lies beyond the range of
  // 32-bit day counts.
  const DayCase cases[] = {
      {0, {1970, 1, 1}},
      {-1, {1969, 12, 31}},
      {59, {1970, 3, 1}},
      {11016, {2000, 2, 29}},
      {11017, {2000, 3, 1}},
      {-25509, {1900, 2, 28}},
      {-25508, {1900, 3, 1}},
      {20806, {2026, 12, 19}},
      {-719162, {1, 1, 1}},
      {-719163, {0, 12, 31}},
      {-719468, {0, 3, 1}},
      {-719469, {0, 2, 29}},
      {-734138, {-40, 1, 1}},
      {2932896, {9999, 12, 31}},
      {-3'650'000'000, {-9'991'391, 6, 5}},
  };
  for (const DayCase& c : cases) {
    SCOPED_TRACE(c.days);
    EXPECT_EQ(civil_from_days(c.days), c.date);
    EXPECT_EQ(days_from_civil(c.date.year, c.date.month, c.date.day), c.days);
  }
}

TEST(CivilDays, EveryDayOfFourCenturiesRoundTrips) {
  // The Gregorian calendar repeats after 146,097 days, so the walk covers one full cycle on each
  // side of the epoch. It is seeded with the day before the first one so that the first step has a
  // predecessor.
  CivilDate previous = civil_from_days(-146098);
  for (std::int64_t n = -146097; n <= 146097; ++n) {
    const CivilDate d = civil_from_days(n);
    ASSERT_EQ(days_from_civil(d.year, d.month, d.day), n);
    ASSERT_LE(d.day, days_in_month(d.year, d.month));
    // A round trip alone would not notice dates in the wrong order, so each date must also
    // directly follow the previous one, within a month, into the next month or into the next year.
    const bool next_day = d.year == previous.year && d.month == previous.month && d.day == previous.day + 1;
    const bool next_month = d.day == 1 && previous.day == days_in_month(previous.year, previous.month) &&
                            ((d.year == previous.year && d.month == previous.month + 1) ||
                             (d.year == previous.year + 1 && d.month == 1 && previous.month == 12));
    ASSERT_TRUE(next_day || next_month) << n;
    previous = d;
  }
}

TEST(CivilDays, LeapYearsAndMonthLengths) {
  const std::pair<std::int64_t, bool> years[] = {{2000, true}, {1900, false}, {2024, true}, {2023, false},
                                                 {0, true},    {-4, true},    {-100, false}, {-400, true}};
  for (const auto& [year, leap] : years) EXPECT_EQ(is_leap_year(year), leap) << year;
  const std::uint32_t lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (std::uint32_t m = 1; m <= 12; ++m) EXPECT_EQ(days_in_month(2023, m), lengths[m - 1]) << m;
  EXPECT_EQ(days_in_month(2024, 2), 29u);
  // Months outside 1 to 12 give 31.
  EXPECT_EQ(days_in_month(2024, 13), 31u);
  EXPECT_EQ(days_in_month(2024, 0), 31u);
}

TEST(CivilDays, FloorDivisionRoundsDown) {
  // Each row is dividend, divisor, quotient, remainder. -7 / 2 gives -4 and 1, where C++ division
  // would give -3 and -1; the remainder takes the divisor's sign. Second -1 thus falls on day -1
  // at second 86399.
  const std::array<std::int64_t, 4> cases[] = {
      {7, 2, 3, 1}, {-7, 2, -4, 1}, {7, -2, -4, -1}, {-7, -2, 3, -1}, {-86400, 86400, -1, 0}, {-1, 86400, -1, 86399},
  };
  for (const auto& [a, b, q, r] : cases) {
    EXPECT_EQ(floor_div(a, b), q) << a << "/" << b;
    EXPECT_EQ(floor_mod(a, b), r) << a << "%" << b;
  }
}

}  // namespace
}  // namespace vorin
