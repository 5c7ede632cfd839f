#pragma once
// The timeline's operations on the open project: its snapshot, reading and
// composing dates in the project's calendar, trying a calendar out, and
// saving the calendar settings.

#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "core/calendars/calendar_config.hpp"
#include "core/calendars/parsed_when.hpp"
#include "core/project/open_project.hpp"
#include "core/timeline/timeline_snapshot.hpp"

namespace vorin {

// A non-blank `lang` becomes the label language of this open project.
void set_timeline_lang(OpenProject& project, const std::optional<std::string>& lang);
Result<TimelineSnapshot> timeline_snapshot(OpenProject& project, const std::optional<std::string>& lang);
Result<ParsedWhen> timeline_parse(OpenProject& project, const std::string& text);
Result<ParsedWhen> timeline_compose(OpenProject& project, const DateInput& input);
Result<std::vector<std::string>> timeline_format(OpenProject& project, const CalendarConfig& calendar,
                                                 const std::vector<std::string>& whens);
// The calendars offered as starting points for a project's own.
std::vector<CustomCalendar> timeline_presets();
Result<TimelineSnapshot> timeline_calendar_set(OpenProject& project, const CalendarConfig& calendar,
                                               const std::optional<CalendarConfig>& secondary);
// The file edit of a calendar setting, under the caller's lock.
Status save_calendar_settings_locked(ProjectState& state, const CalendarConfig& calendar,
                                     const std::optional<CalendarConfig>& secondary);

}  // namespace vorin
