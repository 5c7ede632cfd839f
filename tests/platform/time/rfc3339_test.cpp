/*
 * Checks reading and writing of RFC 3339 times, and the local and current time built on the same
 * DateTime. Its three values are the UTC second, the nanoseconds and the offset in seconds; the
 * offset changes only how the instant is written, not the instant itself. Results are compared
 * with fixed texts and, where possible, parsed back.
 */
#include "platform/time/rfc3339.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace vorin {
namespace {

TEST(Rfc3339, Parse) {
  const struct {
    std::string text;
    std::optional<DateTime> expected;
  } cases[] = {
      {"1970-01-01T00:00:00Z", DateTime{0, 0, 0}},
      {"1970-01-01t00:00:00z", DateTime{0, 0, 0}},
      {"1970-01-01 00:00:00+00:00", DateTime{0, 0, 0}},
      {"2025-03-04T10:20:30+07:00", DateTime{1741058430, 0, 25200}},
      {"2025-03-04T03:20:30.5Z", DateTime{1741058430, 500000000, 0}},
      {"2025-03-04T03:20:30.123456789123Z", DateTime{1741058430, 123456789, 0}},
      {"2025-03-03T23:50:30-03:30", DateTime{1741058430, 0, -12600}},
      {"1969-12-31T23:59:59.25Z", DateTime{-1, 250000000, 0}},
      {"2024-02-29T00:00:00Z", DateTime{1709164800, 0, 0}},
      {"2016-12-31T23:59:60Z", DateTime{1483228800, 0, 0}},  // leap second
      {"2023-02-29T00:00:00Z", std::nullopt},
      {"2025-13-01T00:00:00Z", std::nullopt},
      {"2025-03-04T24:00:00Z", std::nullopt},
      {"2025-03-04T10:20:30", std::nullopt},       // no offset
      {"2025-03-04T10:20:30.Z", std::nullopt},     // empty fraction
      {"2025-03-04T10:20:30+0700", std::nullopt},  // offset without colon
      {"2025-03-04T10:20:30+24:00", std::nullopt},
      {"2025-03-04T10:20Z", std::nullopt},
      {"2025-3-04T10:20:30Z", std::nullopt},
      {"2025-03-04_10:20:30Z", std::nullopt},
      {"2025-03-04T10:20:30Z ", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_rfc3339(c.text), c.expected);
  }
}

TEST(Rfc3339, Format) {
  const struct {
    DateTime time;
    Fraction fraction;
    bool z;
    std::string text;
  } cases[] = {
      {{0, 0, 0}, Fraction::None, false, "1970-01-01T00:00:00+00:00"},
      {{0, 0, 0}, Fraction::None, true, "1970-01-01T00:00:00Z"},
      {{1741058430, 0, 25200}, Fraction::None, true, "2025-03-04T10:20:30+07:00"},
      {{1741058430, 0, -12600}, Fraction::None, false, "2025-03-03T23:50:30-03:30"},
      {{1741058430, 500000000, 0}, Fraction::None, false, "2025-03-04T03:20:30+00:00"},
      {{1741058430, 500000000, 0}, Fraction::Auto, false, "2025-03-04T03:20:30.500+00:00"},
      {{1741058430, 120000, 0}, Fraction::Auto, false, "2025-03-04T03:20:30.000120+00:00"},
      {{1741058430, 7, 0}, Fraction::Auto, true, "2025-03-04T03:20:30.000000007Z"},
      {{1741058430, 0, 0}, Fraction::Auto, false, "2025-03-04T03:20:30+00:00"},
      {{-1, 250000000, 0}, Fraction::Auto, false, "1969-12-31T23:59:59.250+00:00"},
      {{253402300799, 0, 0}, Fraction::None, false, "9999-12-31T23:59:59+00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(format_rfc3339(c.time, c.fraction, c.z), c.text);
    // Only the seconds are compared, since Fraction::None has dropped the nanoseconds from some
    // texts.
    EXPECT_EQ(parse_rfc3339(c.text)->unix_seconds, c.time.unix_seconds);
  }
}

// Sets the time zone of the whole process for one scope and puts the former one back at the end.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    // The old value is copied before setenv, which may invalidate the pointer getenv returned.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    // Makes the C library take up the changed TZ; the destructor needs the same call after
    // restoring it.
    tzset();
  }
  ~ScopedTimeZone() {
    if (old_.empty()) unsetenv("TZ");
    else setenv("TZ", old_.c_str(), 1);
    tzset();
  }

 private:
  std::string old_;
};

TEST(Rfc3339, LocalOffsets) {
  const struct {
    const char* tz;  // POSIX zone rules, so no zone database is needed
    std::int64_t when;
    std::string text;
  } cases[] = {
      {"UTC0", 1741058430, "2025-03-04T03:20:30+00:00"},
      {"IST-5:30", 1741058430, "2025-03-04T08:50:30+05:30"},
      {"NST3:30", 1741058430, "2025-03-03T23:50:30-03:30"},
      // Central Europe: +01:00 in winter, +02:00 from the last Sunday of March
      {"CET-1CEST,M3.5.0,M10.5.0/3", 1741058430, "2025-03-04T04:20:30+01:00"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", 1751599230, "2025-07-04T05:20:30+02:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tz);
    // Declared inside the loop, so each case restores the former zone before the next one starts.
    ScopedTimeZone zone(c.tz);
    const DateTime local = local_date_time(c.when);
    EXPECT_EQ(format_rfc3339(local, Fraction::None), c.text);
    // The texts have whole seconds, so the parsed value must equal the local one in full, offset
    // included.
    EXPECT_EQ(parse_rfc3339(c.text), local);
  }
}

TEST(Rfc3339, NowIsCurrent) {
  const DateTime utc = now_utc();
  EXPECT_EQ(utc.offset_seconds, 0);
  EXPECT_LT(utc.nanos, 1000000000u);
  // Five seconds of tolerance allow for a slow run between the two clock readings. Local and UTC
  // time are compared by their seconds, which must agree whatever the machine's zone.
  EXPECT_NEAR(static_cast<double>(utc.unix_seconds), static_cast<double>(std::time(nullptr)), 5.0);
  EXPECT_NEAR(static_cast<double>(now_local().unix_seconds), static_cast<double>(utc.unix_seconds), 5.0);
}

}  // namespace
}  // namespace vorin
