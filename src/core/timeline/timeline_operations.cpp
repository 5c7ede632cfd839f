/*
 * Reads, composes and formats story dates in the open project's calendars, and saves the calendar
 * settings into the project file. The date operations take the project lock, build the calendars
 * afresh from the config and return records, leaving the project as it was. Saving checks the new
 * settings, edits the two YAML blocks in the existing text, reads the result back and compares it
 * with the expected config; if that fails, the whole file is rendered instead. The config in
 * memory is replaced only after the text on disk is right.
 */
#include "core/timeline/timeline_operations.hpp"

#include "core/calendars/calendar_block.hpp"
#include "core/calendars/calendar_bundle.hpp"
#include "core/calendars/story_date_reader.hpp"
#include "core/files/project_files.hpp"
#include "core/project/locked_operation.hpp"
#include "core/values/plain_value_yaml.hpp"
#include "core/project/project_block_edit.hpp"
#include "core/project/project_config_yaml.hpp"
#include "core/project/project_file.hpp"
#include "core/project/project_state.hpp"
#include "platform/json/json_io.hpp"
#include "platform/unicode/trim.hpp"
#include "platform/yaml/yaml_reader.hpp"
#include "platform/yaml/yaml_to_json.hpp"

namespace vorin {
namespace {

constexpr std::string_view kCalendarAfter[] = {"codex_kinds", "plot",   "fields", "plotlines", "statuses",
                                               "labels",      "targets", "lang",  "title",     "id"};
// The same list as for `calendar`, with `calendar` itself put in front.
constexpr std::string_view kSecondaryAfter[] = {"calendar", "codex_kinds", "plot",   "fields", "plotlines", "statuses",
                                                "labels",   "targets",     "lang",   "title",  "id"};

CalendarBundle bundle_of(const ProjectState& state) {
  return timeline_calendars_info(state.config, timeline_label_lang(state.timeline_lang, state.config));
}

// An anchor or a custom calendar makes even a Gregorian setting worth storing, so only the bare
// system counts as plain.
bool is_plain_gregorian(const CalendarConfig& c) {
  return c.system == CalendarSystem::gregorian && !c.anchor && !c.custom;
}

// Reads a rendered block back into the plain value kept in the config, so the expected config
// holds the same form a read of the file gives.
Result<PlainValue> block_value(const std::string& block) {
  auto node = read_yaml(block);
  if (!node) return AppError::invalid("calendar: " + node.error().text());
  auto value = yaml_to_json(*node);
  if (!value) return AppError::invalid("calendar: " + value.error().text());
  return std::move(value).value();
}

// Empty both when the key is absent and when its value cannot be read as settings; the caller
// can't tell the two apart.
std::optional<CalendarConfig> calendar_setting(const ProjectConfig& config, const std::string& key) {
  const auto it = config.kept.find(key);
  if (it == config.kept.end()) return std::nullopt;
  auto read = read_json_value<CalendarConfig>(it->second);
  if (!read) return std::nullopt;
  return std::move(read).value();
}

// The same project file, the calendar blocks compared by the settings they hold.
bool same_calendar_settings(const ProjectConfig& back, const ProjectConfig& expected) {
  // Works on a copy: where a block read back holds the expected settings, its value is swapped for
  // the expected one, so extra keys of the writer's don't count as a difference. A block that is
  // missing, unreadable or different is left alone and makes the final comparison fail.
  ProjectConfig compared = back;
  for (const std::string key : {"calendar", "secondary_calendar"}) {
    const auto want = expected.kept.find(key);
    if (want == expected.kept.end() || !compared.kept.contains(key)) continue;
    const auto held = calendar_setting(back, key);
    // Testing `held` first keeps two unreadable blocks, both empty here, from passing as equal.
    if (held && held == calendar_setting(expected, key)) compared.kept[key] = want->second;
  }
  return compared == expected;
}

}  // namespace

void set_timeline_lang(OpenProject& project, const std::optional<std::string>& lang) {
  if (!lang) return;
  const std::string trimmed(trim_white_space(*lang));
  if (trimmed.empty()) return;
  // The guard is a temporary that lets go at the end of this statement, so timeline_snapshot can
  // take the lock again right after.
  project_lock(project)->timeline_lang = trimmed;
}

Result<TimelineSnapshot> timeline_snapshot(OpenProject& project, const std::optional<std::string>& lang) {
  set_timeline_lang(project, lang);
  return build_timeline_snapshot(*project_lock(project));
}

Result<ParsedWhen> timeline_parse(OpenProject& project, const std::string& text) {
  ProjectGuard state = project_lock(project);
  const CalendarBundle bundle = bundle_of(*state);
  // The reader's own error is passed on unchanged, while timeline_compose puts "date: " in front
  // of its message.
  const StoryInstant instant = TRY(parse_when_text(bundle.primary, text));
  return parsed_when_record(bundle, instant);
}

Result<ParsedWhen> timeline_compose(OpenProject& project, const DateInput& input) {
  ProjectGuard state = project_lock(project);
  const CalendarBundle bundle = bundle_of(*state);
  auto instant = compose_when(bundle.primary, input);
  if (!instant) return AppError::invalid("date: " + instant.error().message());
  return parsed_when_record(bundle, *instant);
}

std::vector<CustomCalendar> timeline_presets() { return calendar_presets(); }

Result<std::vector<std::string>> timeline_format(OpenProject& project, const CalendarConfig& calendar,
                                                 const std::vector<std::string>& whens) {
  // Only the language is needed from the project, so it is copied out and the lock released before
  // the formatting starts. The calendar being tried comes from the caller and is not stored.
  LabelLang lang = LabelLang::english;
  {
    ProjectGuard state = project_lock(project);
    lang = timeline_label_lang(state->timeline_lang, state->config);
  }
  auto read = read_calendar_config(calendar, lang);
  if (!read) return AppError::invalid("calendar: " + read.error().message());
  return format_stored_whens(*read, whens);
}

Status save_calendar_settings_locked(ProjectState& state, const CalendarConfig& calendar,
                                     const std::optional<CalendarConfig>& secondary) {
  // Both calendars are checked before the file is read, so a bad second calendar also stops the
  // first from being saved.
  const LabelLang lang = timeline_label_lang(state.timeline_lang, state.config);
  if (auto read = read_calendar_config(calendar, lang); !read)
    return AppError::invalid("calendar: " + read.error().message());
  if (secondary)
    if (auto read = read_calendar_config(*secondary, lang); !read)
      return AppError::invalid("second calendar: " + read.error().message());
  const std::string text = TRY(project_files_read(state.files, kProjectFileName));
  const ProjectConfig config = TRY(read_project_file(state.files.root.string(), text));
  ProjectConfig expected = config;
  // Holds the text after each edit in turn, and turns empty once an edit can't be made.
  std::optional<std::string> edited = text;
  // A key without a block is to be removed: a plain Gregorian primary calendar is stored as no
  // `calendar` key, and no second calendar as no `secondary_calendar` key.
  const std::pair<std::string, std::optional<std::string>> keys[] = {
      {"calendar", is_plain_gregorian(calendar) ? std::nullopt : std::optional(write_calendar_block(calendar))},
      {"secondary_calendar", secondary ? std::optional(write_calendar_block(*secondary)) : std::nullopt}};
  for (const auto& [key, block] : keys) {
    if (block) {
      expected.kept[key] = TRY(block_value(*block));
    } else {
      expected.kept.erase(key);
    }
    // The loop goes on after a failed edit, because `expected` must have both keys settled for the
    // whole-file write.
    if (!edited) continue;
    const auto after = key == "calendar" ? std::span<const std::string_view>(kCalendarAfter)
                                         : std::span<const std::string_view>(kSecondaryAfter);
    // For a removal the step returns no lines. Should the key still be there afterwards, the
    // comparison below fails, as `expected` no longer has it.
    YamlBlockStep step = block ? replace_calendar_block(key, *block)
                               : YamlBlockStep([](const YamlLines&, std::string_view, std::string_view) {
                                   return std::optional<YamlLines>();
                                 });
    edited = edit_project_yaml_block(*edited, key, after, step);
  }
  // A merged block keeps the writer's own keys beside the settings: it is
  // right when both settings read back as given and nothing else changed.
  if (edited)
    if (auto back = read_project_config_yaml(*edited); back.ok() && same_calendar_settings(*back, expected)) {
      // Unchanged text is not written, so saving the same settings twice leaves the file and its
      // record alone.
      if (*edited != text) TRY(project_files_write_recorded(state.files, kProjectFileName, *edited));
      // The config read back is kept rather than `expected`, since it also has the writer's own
      // keys from the blocks.
      state.config = std::move(back).value();
      return {};
    }
  // Reached when an edit was not possible or its result did not read back as expected.
  const std::string out = project_file_text_to_save(std::nullopt, expected, kBlockFallbackMessage);
  if (out != text) TRY(project_files_write_recorded(state.files, kProjectFileName, out));
  state.config = std::move(expected);
  return {};
}

Result<TimelineSnapshot> timeline_calendar_set(OpenProject& project, const CalendarConfig& calendar,
                                               const std::optional<CalendarConfig>& secondary) {
  // Saving and rebuilding share one locked operation, so the snapshot returned shows the calendars
  // just saved. A failed save returns its error before any snapshot is built.
  return run_locked_operation(project, ChangeReach::Project, [&](ProjectState& state) -> Result<TimelineSnapshot> {
    TRY(save_calendar_settings_locked(state, calendar, secondary));
    return build_timeline_snapshot(state);
  });
}

}  // namespace vorin
