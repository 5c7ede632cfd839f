/*
 * Describes calendar settings and entered dates as plain records, each paired with a json_form
 * that names its keys for reading and writing. The records check nothing themselves: month
 * lengths, leap rules and the epoch are taken as given, and a CalendarConfig becomes usable only
 * once read_calendar_config has accepted it. Keys marked or_default may be left out of the input.
 */
#pragma once
// The calendar setting as stored under `calendar` and `secondary_calendar`
// of the project file and passed by commands, with the writer's own
// calendars, and the date records the timeline sends and receives.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json_form.hpp"

namespace vorin {

// The order here must match the list of texts in json_form below, which names no enumerators and
// so pairs them by position. A new system has to be inserted at the same place in both.
enum class CalendarSystem : std::uint8_t {
  gregorian,
  japanese,
  hijri_umm_al_qura,
  hijri_tabular,
  chinese,
  dangi,
  hebrew,
  buddhist,
  persian,
  relative,
  custom,
};

// These texts are what the project file stores, through json_enum_text in write_calendar_block, so
// changing one makes existing files unreadable. They use hyphens where the enumerators use
// underscores.
constexpr auto json_form(JsonFormOf<CalendarSystem>) {
  return json_enum<CalendarSystem>("gregorian", "japanese", "hijri-umm-al-qura", "hijri-tabular", "chinese", "dangi",
                                   "hebrew", "buddhist", "persian", "relative", "custom");
}

struct CustomMonth {
  std::string name;
  std::uint32_t days = 0;
  bool operator==(const CustomMonth&) const = default;
};

constexpr auto json_form(JsonFormOf<CustomMonth>) {
  return json_record("CustomMonth", json_field("name", &CustomMonth::name), json_field("days", &CustomMonth::days));
}

struct CustomEra {
  std::string name;
  std::string abbr;
  std::int64_t start_year = 0;
  bool negative = false;  // years count backwards from start_year
  bool operator==(const CustomEra&) const = default;
};

// An era needs a name and a start year; the abbreviation and the direction may be left out.
constexpr auto json_form(JsonFormOf<CustomEra>) {
  return json_record("CustomEra", json_field("name", &CustomEra::name), json_field("abbr", &CustomEra::abbr).or_default(),
                     json_field("start_year", &CustomEra::start_year),
                     json_field("negative", &CustomEra::negative).or_default());
}

// The rule as a whole is optional in a calendar, but once given, none of its three numbers has a
// default in json_form.
struct LeapRule {
  std::uint32_t every_n_years = 0;
  std::uint32_t month_index = 0;
  std::uint32_t extra_days = 0;
  bool operator==(const LeapRule&) const = default;
};

constexpr auto json_form(JsonFormOf<LeapRule>) {
  return json_record("LeapRule", json_field("every_n_years", &LeapRule::every_n_years),
                     json_field("month_index", &LeapRule::month_index),
                     json_field("extra_days", &LeapRule::extra_days));
}

struct CustomCalendar {
  std::string name;
  // Kept as text and not as a day number; it is written back to the project file through the same
  // text quoting as the names.
  std::string epoch = "0001-01-01";
  std::vector<CustomMonth> months;
  std::vector<CustomEra> eras;
  std::optional<LeapRule> leap;
  std::vector<std::string> weekdays;
  // Written out even when it is 24, unlike the name, eras and weekdays, which are skipped when
  // empty.
  std::uint32_t hours_per_day = 24;
  bool operator==(const CustomCalendar&) const = default;
};

// `months` is not marked or_default, unlike the other lists, because a calendar cannot be laid out
// without its months.
constexpr auto json_form(JsonFormOf<CustomCalendar>) {
  return json_record("CustomCalendar", json_field("name", &CustomCalendar::name).or_default(),
                     json_field("epoch", &CustomCalendar::epoch).or_default(),
                     json_field("months", &CustomCalendar::months),
                     json_field("eras", &CustomCalendar::eras).or_default(),
                     json_field("leap", &CustomCalendar::leap),
                     json_field("weekdays", &CustomCalendar::weekdays).or_default(),
                     json_field("hours_per_day", &CustomCalendar::hours_per_day).or_default());
}

// The default value stands for a project without a calendar setting. `anchor` counts only with the
// relative system and `custom` only with the custom one; write_calendar_block leaves either out
// under another system.
struct CalendarConfig {
  CalendarSystem system = CalendarSystem::gregorian;
  std::optional<std::string> anchor;  // the relative calendar's Day 1, in the stored form
  std::optional<CustomCalendar> custom;
  bool operator==(const CalendarConfig&) const = default;
};

constexpr auto json_form(JsonFormOf<CalendarConfig>) {
  return json_record("CalendarConfig", json_field("system", &CalendarConfig::system).or_default(),
                     json_field("anchor", &CalendarConfig::anchor), json_field("custom", &CalendarConfig::custom));
}

// An instant's date in a calendar, as an input form shows it.
struct DateParts {
  std::optional<std::string> era;
  std::int64_t year = 0;
  // Month and day start at 0 here but at 1 in CalendarDate, so an unfilled record cannot pass for
  // the first day of a year.
  std::uint32_t month = 0;
  std::uint32_t day = 0;
  bool operator==(const DateParts&) const = default;
};

constexpr auto json_form(JsonFormOf<DateParts>) {
  return json_record("DateParts", json_field("era", &DateParts::era), json_field("year", &DateParts::year),
                     json_field("month", &DateParts::month), json_field("day", &DateParts::day));
}

// The parts of a date as a date form enters them.
struct DateInput {
  std::optional<std::string> era;
  std::int64_t year = 0;
  // Month, day and minute are optional so that a date can be entered as a year alone. Absent
  // differs from zero: minute 0 is a real time, "00:00".
  std::optional<std::uint32_t> month;
  std::optional<std::uint32_t> day;
  std::optional<std::uint32_t> minute;
  bool circa = false;
  bool operator==(const DateInput&) const = default;
};

constexpr auto json_form(JsonFormOf<DateInput>) {
  return json_record("DateInput", json_field("era", &DateInput::era), json_field("year", &DateInput::year),
                     json_field("month", &DateInput::month), json_field("day", &DateInput::day),
                     json_field("minute", &DateInput::minute), json_field("circa", &DateInput::circa).or_default());
}

}  // namespace vorin
