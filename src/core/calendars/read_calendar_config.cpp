/*
 * Builds the calendar used for reading and display from its saved settings. An anchor matters only
 * to the relative system and a month list only to the custom one; for other systems they are
 * ignored, even if faulty.
 */
#include "core/calendars/calendar.hpp"
#include "core/calendars/stored_when.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {

Result<Calendar> read_calendar_config(const CalendarConfig& config, LabelLang lang) {
  Calendar calendar;
  calendar.system = config.system;
  calendar.lang = lang;
  if (config.system == CalendarSystem::relative && config.anchor) {
    const std::string_view anchor = trim_white_space(*config.anchor);
    // A blank anchor keeps the default epoch instead of failing as an unreadable date.
    if (!anchor.empty()) calendar.relative_epoch = TRY(parse_stored_when(*config.anchor)).day;
  }
  if (config.system == CalendarSystem::custom) {
    if (!config.custom) return AppError::invalid("a custom calendar needs its months");
    calendar.custom = TRY(validate_custom_calendar(*config.custom));
  }
  return calendar;
}

std::uint32_t calendar_hours_per_day(const Calendar& calendar) {
  return calendar.custom ? calendar.custom->hours_per_day : 24;
}

}  // namespace vorin
