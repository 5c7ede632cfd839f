#pragma once
// Story dates kept in front matter: a scene's start and end, memory flag,
// cast, plot lines, place and synopsis; a character's birth and death and
// any codex entry's date range. Both commands answer the fresh timeline
// snapshot.

#include <optional>
#include <string>
#include <vector>

#include "base/json_form.hpp"
#include "base/result.hpp"
#include "core/project/open_project.hpp"
#include "core/timeline/timeline_snapshot.hpp"

namespace vorin {

// A key left out leaves its field; null (or a blank text) removes it.
struct TimelineScenePatch {
  std::optional<std::optional<std::string>> when;
  std::optional<std::optional<std::string>> when_end;
  std::optional<bool> is_memory;
  std::optional<std::vector<std::string>> participants;
  std::optional<std::vector<std::string>> plotlines;
  std::optional<std::optional<std::string>> location;
  std::optional<std::optional<std::string>> synopsis;
};

constexpr auto json_form(JsonFormOf<TimelineScenePatch>) {
  using T = TimelineScenePatch;
  return json_record("TimelineScenePatch", json_field("when", &T::when), json_field("when_end", &T::when_end),
                     json_field("is_memory", &T::is_memory), json_field("participants", &T::participants),
                     json_field("plotlines", &T::plotlines), json_field("location", &T::location),
                     json_field("synopsis", &T::synopsis));
}

struct TimelineCodexPatch {
  std::optional<std::optional<std::string>> born;
  std::optional<std::optional<std::string>> died;
  std::optional<std::optional<std::string>> date;
  std::optional<std::optional<std::string>> date_end;
};

constexpr auto json_form(JsonFormOf<TimelineCodexPatch>) {
  using T = TimelineCodexPatch;
  return json_record("TimelineCodexPatch", json_field("born", &T::born), json_field("died", &T::died),
                     json_field("date", &T::date), json_field("date_end", &T::date_end));
}

Result<TimelineSnapshot> timeline_scene_set(OpenProject& project, const std::string& id,
                                            const TimelineScenePatch& patch);
Result<TimelineSnapshot> timeline_codex_set(OpenProject& project, const std::string& id,
                                            const TimelineCodexPatch& patch);

}  // namespace vorin
