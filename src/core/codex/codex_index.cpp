#include "core/codex/codex_index.hpp"

#include "core/events/change_payloads.hpp"

namespace vorin {

std::vector<ProjectEvent> codex_index_take_events(CodexIndex& index) {
  std::vector<ProjectEvent> events;
  if (index.pending_codex_list) {
    events.push_back(ProjectEvent::of(ProjectEventKind::CodexChanged, *index.pending_codex_list));
    index.pending_codex_list.reset();
  }
  if (!index.changed_entries.empty()) {
    MentionsUpdated updated;
    updated.entries.assign(index.changed_entries.begin(), index.changed_entries.end());
    events.push_back(ProjectEvent::of(ProjectEventKind::MentionsUpdated, updated));
    index.changed_entries.clear();
  }
  return events;
}

}  // namespace vorin
