// Prints how our calendars read a run of fixed days, one day a line, for the
// independent check (independent_calendar_check.py) to compare with other
// implementations: "<fixed day> <year> <month> <day> <leap month 0/1> <weekday>".
// Arguments: the calendar system (as in `vorin.yaml`), the first day, the count.

#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "core/calendars/calendar.hpp"
#include "core/calendars/calendar_kinds.hpp"
#include "platform/calendar/world_calendar.hpp"
#include "platform/json/json_io.hpp"

int main(int argc, char** argv) {
  using namespace vorin;
  if (argc != 4) {
    std::fprintf(stderr, "usage: calendar_days_print SYSTEM FIRST_DAY COUNT\n");
    return 2;
  }
  auto config = read_json_value<CalendarConfig>(nlohmann::json{{"system", argv[1]}});
  if (!config) {
    std::fprintf(stderr, "unknown calendar system: %s\n", argv[1]);
    return 2;
  }
  auto calendar = read_calendar_config(*config, LabelLang::english);
  if (!calendar) {
    std::fprintf(stderr, "%s\n", calendar.error().message().c_str());
    return 2;
  }
  const long long first = std::strtoll(argv[2], nullptr, 10);
  const long long count = std::strtoll(argv[3], nullptr, 10);
  for (long long day = first; day < first + count; ++day) {
    const CalendarDate date = calendar_date_from_fixed(*calendar, day);
    bool leap = false;
    if (is_world_calendar(calendar->system))
      if (auto world = world_date_of_fixed(cldr_calendar_id(calendar->system), day)) leap = world->leap_month;
    std::printf("%lld %lld %u %u %d %s\n", day, static_cast<long long>(date.year), date.month, date.day, leap ? 1 : 0,
                calendar_weekday(*calendar, day).value_or("-").c_str());
  }
  return 0;
}
