#pragma once
// What opening a project answers: the open context, the settings and the binder.

#include <optional>
#include <string>
#include <vector>

#include "core/binder/binder_records.hpp"
#include "core/project/project_info.hpp"
#include "core/project/unreadable_file.hpp"
#include "base/json_form.hpp"
#include "core/events/project_event_kind.hpp"

namespace vorin {

enum class ProjectBinding { MatchingOn, Off, Mismatched, Unknown };

constexpr auto json_form(JsonFormOf<ProjectBinding>) {
  return json_enum<ProjectBinding>("matching_on", "off", "mismatched", "unknown");
}

struct ProjectOpenContext {
  std::string instance;  // the decimal text of the run's load counter
  ProjectBinding binding = ProjectBinding::Unknown;
  bool operator==(const ProjectOpenContext&) const = default;
};

constexpr auto json_form(JsonFormOf<ProjectOpenContext>) {
  return json_record("ProjectOpenContext", json_field("instance", &ProjectOpenContext::instance),
                     json_field("binding", &ProjectOpenContext::binding));
}

struct ProjectSnapshot {
  std::optional<ProjectOpenContext> open;
  ProjectInfo project;
  BinderTree tree;
  std::vector<UnreadableFile> unreadable;  // documents left out as they are on disk
  bool operator==(const ProjectSnapshot&) const = default;
};

constexpr auto json_form(JsonFormOf<ProjectSnapshot>) {
  return json_record("ProjectSnapshot", json_field("open", &ProjectSnapshot::open).omit_when_absent(),
                     json_field("project", &ProjectSnapshot::project), json_field("tree", &ProjectSnapshot::tree),
                     json_field("unreadable", &ProjectSnapshot::unreadable).omit_when_empty());
}

// "vorin://project-reloaded": the project as it stands after a reload.
template <>
struct ProjectEventPayload<ProjectEventKind::ProjectReloaded> {
  using type = ProjectSnapshot;
};

}  // namespace vorin
