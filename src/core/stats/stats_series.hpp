#pragma once
// The writing logs turned into what the writer sees: words and characters
// per day, streaks of writing days, and the words of the current session.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_form.hpp"
#include "core/counts/counts.hpp"
#include "core/documents/body_counts.hpp"
#include "core/stats/stats_row.hpp"

namespace vorin {

struct DayStat {
  std::string date;  // "%Y-%m-%d"
  std::int32_t words = 0;
  std::int32_t chars = 0;
  bool operator==(const DayStat&) const = default;
};

constexpr auto json_form(JsonFormOf<DayStat>) {
  return json_record("DayStat", json_field("date", &DayStat::date), json_field("words", &DayStat::words),
                     json_field("chars", &DayStat::chars));
}

struct Streak {
  std::uint32_t current = 0;
  std::uint32_t longest = 0;
  bool operator==(const Streak&) const = default;
};

constexpr auto json_form(JsonFormOf<Streak>) {
  return json_record("Streak", json_field("current", &Streak::current), json_field("longest", &Streak::longest));
}

struct StatsSeries {
  std::vector<DayStat> days;  // oldest first, ending with today
  std::string today;
  Streak streak;
  std::uint32_t devices = 0;
  bool operator==(const StatsSeries&) const = default;
};

constexpr auto json_form(JsonFormOf<StatsSeries>) {
  return json_record("StatsSeries", json_field("days", &StatsSeries::days), json_field("today", &StatsSeries::today),
                     json_field("streak", &StatsSeries::streak), json_field("devices", &StatsSeries::devices));
}

enum class SessionMode { AppOpened, Midnight };

constexpr auto json_form(JsonFormOf<SessionMode>) { return json_enum<SessionMode>("app_opened", "midnight"); }

struct SessionStatus {
  Counts project;
  Counts session;
  SessionMode mode = SessionMode::AppOpened;
  std::string since;  // RFC 3339, whole seconds, numeric offset
  bool operator==(const SessionStatus&) const = default;
};

constexpr auto json_form(JsonFormOf<SessionStatus>) {
  return json_record("SessionStatus", json_field("project", &SessionStatus::project),
                     json_field("session", &SessionStatus::session), json_field("mode", &SessionStatus::mode),
                     json_field("since", &SessionStatus::since));
}

// The series over the log texts of every device and this device's rows in
// memory, for the `days` days ending with the local date of `now` (`devices` left 0).
StatsSeries stats_series_compute(const std::vector<std::string>& log_texts, const std::vector<StatsRow>& in_memory,
                                 const DateTime& now, std::uint32_t days);

struct CountSums {
  std::int64_t words = 0;
  std::int64_t chars = 0;
};
// The sums of the rows of one log text with since <= ts < since + 24 hours.
CountSums session_counts(std::string_view log_text, const DateTime& since);

// The local midnight that began the day of `now`, in the process's time zone;
// `now` itself when the local calendar has no such moment.
DateTime local_midnight_of(const DateTime& now);

// The local date of an instant at its own offset: "%Y-%m-%d", or "%Y%m%d" when compact.
std::string local_date_text(const DateTime& time, bool compact = false);

}  // namespace vorin
