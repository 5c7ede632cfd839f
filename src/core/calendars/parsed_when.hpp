#pragma once
// A date as the timeline's date fields get it back: the stored form, the
// instant, its displays in the project's calendars and its sort key; and a
// date built from the separate fields of a date picker.

#include <optional>
#include <string>

#include "base/json_form.hpp"
#include "base/result.hpp"
#include "core/calendars/calendar.hpp"
#include "core/calendars/calendar_bundle.hpp"

namespace vorin {

struct ParsedWhen {
  std::string when;
  StoryInstant start;
  std::string display;
  std::string display_long;
  std::optional<std::string> secondary;
  std::string sort_key;
  bool operator==(const ParsedWhen&) const = default;
};

constexpr auto json_form(JsonFormOf<ParsedWhen>) {
  return json_record("ParsedWhen", json_field("when", &ParsedWhen::when), json_field("start", &ParsedWhen::start),
                     json_field("display", &ParsedWhen::display),
                     json_field("display_long", &ParsedWhen::display_long),
                     json_field("secondary", &ParsedWhen::secondary), json_field("sort_key", &ParsedWhen::sort_key));
}

ParsedWhen parsed_when_record(const CalendarBundle& bundle, const StoryInstant& instant);

// The reader's own messages ("a time needs a full date", "unknown era: X", ...).
Result<StoryInstant> compose_when(const Calendar& calendar, const DateInput& input);

// One display text per stored date text; a text that is no stored form gives "".
std::vector<std::string> format_stored_whens(const Calendar& calendar, const std::vector<std::string>& whens);

// The ready-made custom calendars offered by the calendar sheet.
std::vector<CustomCalendar> calendar_presets();

}  // namespace vorin
