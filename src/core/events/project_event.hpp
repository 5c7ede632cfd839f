#pragma once
// ProjectEvent: a change of the open project that the front end hears about.
// The project store and its threads make these; the command layer turns each
// into the front-end event of the same name ("vorin://codex-changed", ...).
//
// The payload is written when the event is made (compact JSON, as a reply
// body), so an event can cross threads and queues without knowing the record
// types of the features that raise it, and a later send loses only itself.
//
//   queue.push(ProjectEvent::of<ProjectEventKind::MentionsUpdated>(MentionsUpdated{ids}));
//   queue.push(ProjectEvent::timeline_changed());

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/events/project_event_kind.hpp"
#include "platform/json/json_io.hpp"

namespace vorin {

// "vorin://external-change", "vorin://project-reloaded", ...
std::string_view project_event_name(ProjectEventKind kind);

struct ProjectEvent {
  ProjectEventKind kind = ProjectEventKind::TimelineChanged;
  std::string payload = "null";  // compact JSON text

  // The event with its payload (project_event_kind.hpp).
  template <ProjectEventKind Kind>
  static ProjectEvent of(const typename ProjectEventPayload<Kind>::type& payload) {
    return ProjectEvent{Kind, to_json_string(payload)};
  }
  // The one event without data: its payload is null.
  static ProjectEvent timeline_changed() { return ProjectEvent{ProjectEventKind::TimelineChanged, "null"}; }

  std::string_view name() const { return project_event_name(kind); }
  bool operator==(const ProjectEvent&) const = default;
};

// The event callback of one open project; shared by the project handle, its
// threads and the history's listener slot.
using ProjectEventCallback = std::function<void(ProjectEvent)>;
using SharedProjectEventCallback = std::shared_ptr<const ProjectEventCallback>;

// Calls the callback with each event, in list order, one at a time. With no
// callback the events are dropped.
void emit_project_events(std::vector<ProjectEvent> events, const SharedProjectEventCallback& callback);

}  // namespace vorin
