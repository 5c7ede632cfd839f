// The timeline and calendar commands: the snapshot, events, the story dates
// of scenes and codex entries, reading and composing story dates, trying a
// calendar out, the calendar presets and the project's calendar settings.

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/calendars/parsed_when.hpp"
#include "core/timeline/timeline_event_operations.hpp"
#include "core/timeline/story_date_operations.hpp"
#include "core/timeline/timeline_operations.hpp"

namespace vorin {
namespace {

// Everything here goes through project_command except timeline_presets, which is stateless and
// takes no arguments. Creating an event takes a whole TimelineEvent, while updating one takes its
// id and a patch, as the scene and codex setters do. timeline_format gets its calendar from the
// caller together with the texts, and timeline_calendar_set takes an optional second calendar. The
// strings are the names given to the command and its arguments, so renaming one changes what
// callers must send.
const CommandDef kTimelineCommands[] = {
    {"timeline_snapshot", project_command(timeline_snapshot, arg<std::optional<std::string>>("lang"))},
    {"timeline_parse", project_command(timeline_parse, arg<std::string>("text"))},
    {"timeline_compose", project_command(timeline_compose, arg<DateInput>("input"))},
    {"timeline_format",
     project_command(timeline_format, arg<CalendarConfig>("calendar"), arg<std::vector<std::string>>("whens"))},
    {"timeline_presets", stateless_command(timeline_presets)},
    {"timeline_calendar_set", project_command(timeline_calendar_set, arg<CalendarConfig>("calendar"),
                                              arg<std::optional<CalendarConfig>>("secondary"))},
    {"timeline_event_create", project_command(timeline_event_create, arg<TimelineEvent>("event"))},
    {"timeline_event_update",
     project_command(timeline_event_update, arg<std::string>("id"), arg<TimelineEventPatch>("patch"))},
    {"timeline_event_delete", project_command(timeline_event_delete, arg<std::string>("id"))},
    {"timeline_event_restore", project_command(timeline_event_restore, arg<std::string>("id"))},
    {"timeline_scene_set",
     project_command(timeline_scene_set, arg<std::string>("id"), arg<TimelineScenePatch>("patch"))},
    {"timeline_codex_set",
     project_command(timeline_codex_set, arg<std::string>("id"), arg<TimelineCodexPatch>("patch"))},
};

}  // namespace

// The array is private to this file, so its entries reach the command table through this call. A
// new entry in the array is registered without a change here.
void add_timeline_commands(CommandTable& table) { table.add(kTimelineCommands); }

}  // namespace vorin
