/*
 * Turns the text of `timeline.yaml` into events and keeps what it does not know. The YAML is
 * parsed to a plain value first, then each event is checked field by field, and the first wrong
 * shape fails the whole read. Keys outside the known set are stored beside the known ones, so the
 * writer can put them back and can compare two files in full.
 */
#include <set>

#include "core/files/project_files.hpp"
#include "core/values/json_scalar_text.hpp"
#include "core/project/project_state.hpp"
#include "core/timeline/timeline_file.hpp"
#include "platform/yaml/yaml_reader.hpp"
#include "platform/yaml/yaml_to_json.hpp"

namespace vorin {
namespace {

bool is_blank_yaml(std::string_view text) {
  return text.find_first_not_of(" \t\n\f\r") == std::string_view::npos;
}

YamlError shape_error(std::string message) { return YamlError{std::move(message), 0, 0}; }

// A text field reads a plain scalar as written (`when: 1850`).
Result<std::optional<std::string>, YamlError> text_field(const PlainValue& event, std::string_view key,
                                                         bool required) {
  const auto it = event.find(std::string(key));
  // A key with a null value counts as missing: an error if required, otherwise no text.
  if (it == event.end() || it->is_null()) {
    if (required) return shape_error("missing field `" + std::string(key) + "`");
    return std::optional<std::string>{};
  }
  // Numbers and booleans are taken as text, so a title of 1984 needs no quotes; lists and maps are
  // refused.
  if (it->is_string() || it->is_number() || it->is_boolean()) return json_scalar_to_string(*it);
  return shape_error("invalid type: expected a string for `" + std::string(key) + "`");
}

Result<std::vector<std::string>, YamlError> list_field(const PlainValue& event, std::string_view key) {
  std::vector<std::string> out;
  const auto it = event.find(std::string(key));
  if (it == event.end() || it->is_null()) return out;
  if (!it->is_array()) return shape_error("invalid type: expected a sequence for `" + std::string(key) + "`");
  for (const PlainValue& item : *it) {
    // A null list is empty, but a null inside a list is an error, as is a nested list or map.
    if (!item.is_string() && !item.is_number() && !item.is_boolean())
      return shape_error("invalid type: expected a string in `" + std::string(key) + "`");
    out.push_back(*json_scalar_to_string(item));
  }
  return out;
}

Result<bool, YamlError> flag_field(const PlainValue& event, std::string_view key) {
  const auto it = event.find(std::string(key));
  if (it == event.end() || it->is_null()) return false;
  // Only a real YAML boolean will do; a quoted "true" is a string and is refused.
  if (!it->is_boolean()) return shape_error("invalid type: expected a boolean for `" + std::string(key) + "`");
  return it->get<bool>();
}

Result<TimelineEvent, YamlError> read_event(const PlainValue& value) {
  if (!value.is_object()) return shape_error("invalid type: expected struct TimelineEvent");
  TimelineEvent e;
  // With required set, a missing or null key has already returned as an error, so there is a text
  // to dereference.
  e.id = *TRY(text_field(value, "id", true));
  e.title = *TRY(text_field(value, "title", true));
  e.when = *TRY(text_field(value, "when", true));
  e.when_end = TRY(text_field(value, "when_end", false));
  e.circa = TRY(flag_field(value, "circa"));
  e.plotlines = TRY(list_field(value, "plotlines"));
  e.participants = TRY(list_field(value, "participants"));
  e.location = TRY(text_field(value, "location", false));
  e.notes = TRY(text_field(value, "notes", false));
  e.is_memory = TRY(flag_field(value, "is_memory"));
  // Everything not owned goes to `other`, which also takes part in event equality; a rewrite that
  // lost a handwritten key would therefore be noticed.
  const std::set<std::string_view> owned(std::begin(kTimelineEventKeys), std::end(kTimelineEventKeys));
  for (const auto& [key, item] : value.items())
    if (!owned.contains(key)) e.other[key] = item;
  return e;
}

Result<PlainValue, YamlError> parse_yaml_value(std::string_view text) {
  const YamlNode node = TRY(read_yaml(text));
  return yaml_to_json(node);
}

}  // namespace

// Reads a bare list, without the `events` key. The writer uses it to read one item's lines alone,
// and restore to read a deleted block; both then check that exactly one event came out.
Result<std::vector<TimelineEvent>, YamlError> read_timeline_event_list(std::string_view text) {
  const PlainValue value = TRY(parse_yaml_value(text));
  std::vector<TimelineEvent> events;
  if (value.is_null()) return events;
  if (!value.is_array()) return shape_error("invalid type: expected a sequence");
  for (const PlainValue& item : value) events.push_back(TRY(read_event(item)));
  return events;
}

Result<TimelineFile, YamlError> read_timeline_file(std::string_view text) {
  TimelineFile file;
  if (is_blank_yaml(text)) return file;
  const PlainValue value = TRY(parse_yaml_value(text));
  // A document that parses to null is an empty timeline too, just like blank text.
  if (value.is_null()) return file;
  if (!value.is_object()) return shape_error("invalid type: expected struct TimelineFile");
  for (const auto& [key, item] : value.items()) {
    if (key != "events") {
      file.other[key] = item;
      continue;
    }
    // An `events:` key with nothing after it means no events, not an error.
    if (item.is_null()) continue;
    if (!item.is_array()) return shape_error("invalid type: expected a sequence for `events`");
    for (const PlainValue& event : item) file.events.push_back(TRY(read_event(event)));
  }
  return file;
}

// The two layers keep failures apart: TRY passes on only the store's error, while a YAML error
// stays in the inner result for the caller to handle. A missing file is an empty timeline.
Result<Result<TimelineFile, YamlError>> load_timeline_events(const ProjectState& state) {
  const std::optional<std::string> text = TRY(project_files_read_opt(state.files, kTimelineFileName));
  if (!text) return Result<TimelineFile, YamlError>(TimelineFile{});
  return read_timeline_file(*text);
}

// Folds the inner YAML error into an ordinary one. The event commands call this before they save,
// so a file that cannot be read stops them before anything is written over it.
Result<TimelineFile> timeline_unreadable_error(const ProjectState& state) {
  auto loaded = TRY(load_timeline_events(state));
  if (!loaded)
    return AppError::invalid("timeline.yaml could not be read (" + loaded.error().text() +
                             "); fix it by hand before adding events");
  return std::move(loaded).value();
}

}  // namespace vorin
