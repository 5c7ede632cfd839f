/*
 * Turns an instant into the texts shown and stored for it, and builds an instant from separately
 * filled fields. Both directions meet in StoryInstant, so displays, stored form and sort key come
 * from the same day, minute and precision. The file also supplies sample custom calendars in their
 * unchecked form.
 */
#include "core/calendars/parsed_when.hpp"

#include "core/calendars/story_sort.hpp"
#include "core/calendars/stored_when.hpp"

namespace vorin {

ParsedWhen parsed_when_record(const CalendarBundle& bundle, const StoryInstant& instant) {
  ParsedWhen parsed;
  parsed.when = format_stored_when(instant);
  parsed.start = instant;
  parsed.display = format_when(bundle.primary, instant);
  parsed.display_long = calendar_format_long(bundle.primary, instant);
  if (bundle.secondary) parsed.secondary = format_when(*bundle.secondary, instant);
  parsed.sort_key = format_story_sort(instant);
  return parsed;
}

// The precision follows from which fields are filled: a year alone, year and month, a full date,
// or a full date with a time. Missing months and days count as 1, so a year alone stands for the
// first day of its first month.
Result<StoryInstant> compose_when(const Calendar& calendar, const DateInput& input) {
  std::int64_t month = 1;
  std::int64_t day = 1;
  DatePrecision precision = DatePrecision::year;
  std::optional<std::uint32_t> minute;
  if (!input.month) {
    if (input.minute) return AppError::invalid("a time needs a full date");
    day = input.day.value_or(1);
  } else if (!input.day) {
    if (input.minute) return AppError::invalid("a time needs a full date");
    month = *input.month;
    precision = DatePrecision::month;
  } else {
    month = *input.month;
    day = *input.day;
    precision = DatePrecision::day;
    if (input.minute) {
      // Minutes count from 0, so a 24-hour day takes 0 to 1439 and refuses 1440.
      if (*input.minute >= static_cast<std::uint64_t>(calendar_hours_per_day(calendar)) * 60)
        return AppError::invalid("that time is past the end of the day");
      minute = input.minute;
      precision = DatePrecision::minute;
    }
  }
  const std::int64_t fixed = TRY(calendar_parse_parts(calendar, input.era, input.year, month, day));
  return check_fixed_day_range(fixed, minute, precision, input.circa);
}

std::vector<std::string> format_stored_whens(const Calendar& calendar, const std::vector<std::string>& whens) {
  std::vector<std::string> shown;
  shown.reserve(whens.size());
  for (const std::string& when : whens) {
    // An unreadable text still takes its slot, so the result lines up with the input index by
    // index.
    auto instant = parse_stored_when(when);
    shown.push_back(instant ? format_when(calendar, *instant) : std::string());
  }
  return shown;
}

std::vector<CustomCalendar> calendar_presets() {
  CustomCalendar plain;
  plain.name = "12 × 30 days";
  for (int m = 1; m <= 12; ++m) plain.months.push_back({"Month " + std::to_string(m), 30});

  // The months add up to 365 days, and index 1 in the leap rule, counted from 0, is Thaw with its
  // 28 days.
  CustomCalendar earth;
  earth.name = "Renamed Earth";
  earth.months = {{"Deepwinter", 31}, {"Thaw", 28},    {"Seedtime", 31}, {"Rains", 30},
                  {"Bloom", 31},      {"Highsun", 30}, {"Harvest", 31},  {"Embers", 31},
                  {"Fallow", 30},     {"Mist", 31},    {"Frost", 30},    {"Longnight", 31}};
  earth.eras = {{"Common Reckoning", "CR", 1, false}};
  earth.leap = LeapRule{4, 1, 1};

  CustomCalendar aster;
  aster.name = "Reckoning of Aster";
  for (const char* name : {"Frostmoon", "Thawmoon", "Seedmoon", "Bloommoon", "Sunmoon", "Harvestmoon", "Embermoon",
                           "Starmoon", "Lanternmoon", "Deepmoon"})
    aster.months.push_back({name, 30});
  // Ten months of 30 days and these 5 days make a year of 305. Being the eleventh month,
  // Hollowtide has index 10, which the leap rule below uses.
  aster.months.push_back({"Hollowtide", 5});
  aster.eras = {{"Before Rising", "BR", 0, true}, {"After Rising", "AR", 1, false}};
  aster.leap = LeapRule{4, 10, 1};
  aster.weekdays = {"Moonday", "Emberday", "Tideday", "Starday", "Restday"};
  return {plain, earth, aster};
}

}  // namespace vorin
