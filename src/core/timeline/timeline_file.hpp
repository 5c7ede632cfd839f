#pragma once
// `timeline.yaml`: the story events that happen off the page, in file order,
// with the keys written by hand kept as they are.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/json_form.hpp"
#include "base/result.hpp"
#include "core/values/plain_value.hpp"
#include "platform/yaml/yaml_error.hpp"

namespace vorin {

struct ProjectState;

inline constexpr std::string_view kTimelineFileName = "timeline.yaml";

struct TimelineEvent {
  std::string id;
  std::string title;
  std::string when;
  std::optional<std::string> when_end;
  bool circa = false;
  std::vector<std::string> plotlines;
  std::vector<std::string> participants;
  std::optional<std::string> location;
  std::optional<std::string> notes;
  bool is_memory = false;
  PlainMap other;  // keys written by hand, in key order
  bool operator==(const TimelineEvent&) const = default;
};

// As a command argument: the keys written by hand are not sent.
constexpr auto json_form(JsonFormOf<TimelineEvent>) {
  using T = TimelineEvent;
  return json_record("TimelineEvent", json_field("id", &T::id).or_default(), json_field("title", &T::title),
                     json_field("when", &T::when), json_field("when_end", &T::when_end),
                     json_field("circa", &T::circa).or_default(), json_field("plotlines", &T::plotlines).or_default(),
                     json_field("participants", &T::participants).or_default(),
                     json_field("location", &T::location), json_field("notes", &T::notes),
                     json_field("is_memory", &T::is_memory).or_default());
}

struct TimelineFile {
  std::vector<TimelineEvent> events;
  PlainMap other;  // the other top-level keys
  bool operator==(const TimelineFile&) const = default;
};

// The event keys the program owns, in the order it writes them.
inline constexpr std::string_view kTimelineEventKeys[] = {"id",           "title",    "when",  "when_end",
                                                          "circa",        "plotlines", "participants",
                                                          "location",     "notes",    "is_memory"};

// A missing or blank text is an empty timeline.
Result<TimelineFile, YamlError> read_timeline_file(std::string_view text);
// A YAML list of events (one block per event), each line ended by "\n".
Result<std::vector<TimelineEvent>, YamlError> read_timeline_event_list(std::string_view text);

// The file as the project holds it: a store error, or the file or its YAML error.
Result<Result<TimelineFile, YamlError>> load_timeline_events(const ProjectState& state);
// The same with a YAML error as "timeline.yaml could not be read (...); fix it by hand before adding events".
Result<TimelineFile> timeline_unreadable_error(const ProjectState& state);

}  // namespace vorin
