/*
 * Maps an event kind to its front-end name and delivers a finished list of events on the calling
 * thread, moving each payload into the callback.
 */
#include "core/events/project_event.hpp"

#include <array>
#include <utility>

namespace vorin {

std::string_view project_event_name(ProjectEventKind kind) {
  // Indexed by the enum's value, so the order must follow ProjectEventKind: MentionsUpdated is 7
  // and finds the eighth name. A name left out would shift the later ones.
  static constexpr std::array<std::string_view, kProjectEventKindCount> names = {
      "vorin://external-change",  "vorin://project-reloaded", "vorin://collections-changed",
      "vorin://committed",        "vorin://sync-conflict",    "vorin://conflict-arrival",
      "vorin://codex-changed",    "vorin://mentions-updated", "vorin://assets-changed",
      "vorin://revisions-changed", "vorin://research-changed", "vorin://timeline-changed",
  };
  return names[static_cast<std::size_t>(kind)];
}

void emit_project_events(std::vector<ProjectEvent> events, const SharedProjectEventCallback& callback) {
  if (!callback || !*callback) return;
  for (auto& event : events) (*callback)(std::move(event));
}

}  // namespace vorin
