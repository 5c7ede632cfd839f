// The daily series and streaks over the logs of several devices, and the
// session windows, across midnight and changes of daylight-saving time.

#include "core/stats/stats_series.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace vorin {
namespace {

// The text must be valid RFC 3339, because the parsed result is dereferenced without a check.
DateTime when(const char* text) { return *parse_rfc3339(text); }

// Columns in a log put characters before words, while StatsRow and DayStat are filled with words
// first. The row "a,5,1" therefore means five characters and one word.
std::string log_of(std::initializer_list<const char*> rows) {
  std::string text = "ts,doc_id,delta_chars,delta_words\n";
  for (const char* row : rows) text += std::string(row) + "\n";
  return text;
}

// Sets the process's time zone for one test.
class ZoneScope {
 public:
  // The old value is copied into a string because the pointer from getenv may not outlive the
  // setenv call. The C library picks up the new zone when tzset runs.
  explicit ZoneScope(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  // A variable that was not set before is removed again rather than set to an empty string, which
  // the C library treats differently from no variable.
  ~ZoneScope() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

TEST(StatsSeries, StreaksAndDays) {
  struct Case {
    const char* name;
    std::vector<std::string> logs;
    const char* now;
    std::uint32_t current;
    std::uint32_t longest;
  };
  // The two numbers after the time are the current and the longest streak. The current one may end
  // today or yesterday. With deletions on 8 March, the 7th and 9th stand alone, so both numbers
  // are 1. A row counts on the date written in its own offset: 23:30 at +07:00 stays on the 8th
  // though it is 16:30 UTC. In the last case the three days of January 2025 still make the longest
  // run, and today's row with 0 characters and 1 word counts, so words decide.
  const std::vector<Case> cases = {
      {"no logs", {}, "2026-03-10T12:00:00+00:00", 0, 0},
      {"yesterday and the day before",
       {log_of({"2026-03-09T10:00:00+00:00,a,5,1", "2026-03-08T10:00:00+00:00,a,5,1"})}, "2026-03-10T12:00:00+00:00", 2,
       2},
      {"and today",
       {log_of({"2026-03-09T10:00:00+00:00,a,5,1", "2026-03-08T10:00:00+00:00,a,5,1",
                "2026-03-10T08:00:00+00:00,a,5,1"})},
       "2026-03-10T12:00:00+00:00", 3, 3},
      {"a day of deletions only breaks the run",
       {log_of({"2026-03-07T10:00:00+00:00,a,5,1", "2026-03-08T10:00:00+00:00,a,-9,-2",
                "2026-03-09T10:00:00+00:00,a,5,1"})},
       "2026-03-10T12:00:00+00:00", 1, 1},
      {"the day before yesterday is too long ago", {log_of({"2026-03-08T10:00:00+00:00,a,5,1"})},
       "2026-03-10T12:00:00+00:00", 0, 1},
      {"one minute each side of midnight: two days",
       {log_of({"2026-03-08T23:59:00+00:00,a,5,1", "2026-03-09T00:00:00+00:00,a,5,1"})}, "2026-03-09T00:00:30+00:00",
       2, 2},
      {"each row on its writer's date: 23:30 at +07:00 and 00:10 at -05:00",
       {log_of({"2026-03-08T23:30:00+07:00,a,5,1"}), log_of({"2026-03-09T00:10:00-05:00,b,5,1"})},
       "2026-03-09T06:00:00+00:00", 2, 2},
      {"across the spring change of daylight-saving time",
       {log_of({"2026-03-28T23:30:00+01:00,a,5,1", "2026-03-29T00:30:00+01:00,a,5,1",
                "2026-03-29T23:50:00+02:00,a,5,1", "2026-03-30T00:10:00+02:00,a,5,1"})},
       "2026-03-30T12:00:00+02:00", 3, 3},
      {"across the autumn change",
       {log_of({"2026-10-24T23:59:00+02:00,a,5,1", "2026-10-25T02:30:00+02:00,a,5,1",
                "2026-10-25T02:30:00+01:00,a,5,1"})},
       "2026-10-26T08:00:00+01:00", 2, 2},
      {"the longest run lies outside the window",
       {log_of({"2025-01-01T10:00:00+00:00,a,5,1", "2025-01-02T10:00:00+00:00,a,5,1",
                "2025-01-03T10:00:00+00:00,a,5,1", "2026-03-10T10:00:00+00:00,a,0,1"})},
       "2026-03-10T12:00:00+00:00", 1, 3},
  };
  for (const Case& c : cases) {
    const StatsSeries series = stats_series_compute(c.logs, {}, when(c.now), 7);
    EXPECT_EQ(series.streak, (Streak{c.current, c.longest})) << c.name;
    // The window has a day for each date asked for, even when there are no logs, and its last
    // entry is today.
    ASSERT_EQ(series.days.size(), 7u) << c.name;
    EXPECT_EQ(series.days.back().date, series.today) << c.name;
  }
}

TEST(StatsSeries, DayTotalsOfSeveralDevicesAndRowsInMemory) {
  // The garbage line is skipped without losing the rows around it. For 9 March the two devices add
  // up to 2 + 1 words and 10 + 5 characters. The 8th sums to -6 words and breaks the run, which
  // leaves the 9th and the 10th for a streak of 2.
  const std::vector<std::string> logs = {log_of({"2026-03-09T10:00:00+00:00,a,10,2", "garbage line",
                                                 "2026-03-08T10:00:00+00:00,a,-30,-6"}),
                                         log_of({"2026-03-09T20:00:00+00:00,b,5,1"})};
  // Rows not yet in a log are added to the same days; this one supplies the whole total for 10
  // March.
  const std::vector<StatsRow> memory = {{"a", when("2026-03-10T09:00:00+00:00"), 4, 20}};
  const StatsSeries series = stats_series_compute(logs, memory, when("2026-03-10T12:00:00+00:00"), 3);
  EXPECT_EQ(series.days, (std::vector<DayStat>{{"2026-03-08", -6, -30}, {"2026-03-09", 3, 15}, {"2026-03-10", 4, 20}}));
  EXPECT_EQ(series.today, "2026-03-10");
  EXPECT_EQ(series.streak, (Streak{2, 2}));
  // Three billion does not fit a signed 32-bit total, so both sums stop at its largest value,
  // 2147483647, instead of wrapping to a negative number.
  const StatsSeries one = stats_series_compute({log_of({"2026-03-10T10:00:00+00:00,a,3000000000,3000000000"})}, {},
                                               when("2026-03-10T12:00:00+00:00"), 1);
  EXPECT_EQ(one.days, (std::vector<DayStat>{{"2026-03-10", 2147483647, 2147483647}}));
}

TEST(StatsSeries, SessionWindowIsTwentyFourHours) {
  // The start of the window belongs to it and the end does not. The rows one minute before the
  // start and exactly 24 hours after it carry 100 characters and 10 words, so letting either in
  // would show at once. The middle two give 1 + 1 words and 5 + 5 characters.
  const std::string log = log_of({"2026-03-09T23:59:00+00:00,a,100,10", "2026-03-10T00:00:00+00:00,a,5,1",
                                  "2026-03-10T23:59:00+00:00,a,5,1", "2026-03-11T00:00:00+00:00,a,100,10"});
  const CountSums sums = session_counts(log, when("2026-03-10T00:00:00+00:00"));
  EXPECT_EQ(sums.words, 2);
  EXPECT_EQ(sums.chars, 10);
}

TEST(StatsSeries, LocalMidnightFollowsTheTimeZone) {
  struct Case {
    const char* zone;
    const char* now;
    const char* midnight;
  };
  // The offset of midnight is the one in force at midnight, not the one in force now. In Berlin on
  // 29 March the clock reads +02:00 at noon but the day began at +01:00, and on 25 October it is
  // the other way round.
  const Case cases[] = {
      {"UTC", "2026-03-10T00:00:05+00:00", "2026-03-10T00:00:00+00:00"},
      {"Europe/Berlin", "2026-03-29T12:00:00+02:00", "2026-03-29T00:00:00+01:00"},
      {"Europe/Berlin", "2026-10-25T23:00:00+01:00", "2026-10-25T00:00:00+02:00"},
      {"Asia/Jakarta", "2026-03-10T06:30:00+07:00", "2026-03-10T00:00:00+07:00"},
      // Daylight-saving time began at midnight: the day's first moment is 01:00.
      {"America/Sao_Paulo", "2018-11-04T12:00:00-02:00", "2018-11-04T01:00:00-02:00"},
  };
  for (const Case& c : cases) {
    // The zone must be set before the midnight is worked out; the object ends with each pass, so
    // the next case starts from the original setting.
    ZoneScope zone(c.zone);
    EXPECT_EQ(format_rfc3339(local_midnight_of(when(c.now)), Fraction::None), c.midnight) << c.zone << " " << c.now;
  }
}

}  // namespace
}  // namespace vorin
