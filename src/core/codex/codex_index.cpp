/*
 * Keeps the index's notes of changed documents and turns its waiting changes into project events.
 * In changed_docs an empty set means that no document changed, while no set at all means that any
 * may have.
 */
#include "core/codex/codex_index.hpp"

#include "core/events/change_payloads.hpp"

namespace vorin {

namespace {

// The noted set stays small: past this many documents the next update looks at
// every one instead.
constexpr std::size_t kMostNotedDocs = 4096;

}  // namespace

void codex_note_changed_doc(CodexIndex& index, std::string_view id) {
  if (!index.changed_docs) return;
  // The size is checked before the insert, so once 4096 ids are noted even a repeated one drops
  // the set.
  if (index.changed_docs->size() >= kMostNotedDocs) {
    index.changed_docs.reset();
    return;
  }
  index.changed_docs->emplace(id);
}

void codex_forget_changed_docs(CodexIndex& index) { index.changed_docs.reset(); }

std::vector<ProjectEvent> codex_index_take_events(CodexIndex& index) {
  std::vector<ProjectEvent> events;
  // The optional decides, not the list's length: a pending list without entries is still sent.
  if (index.pending_codex_list) {
    events.push_back(ProjectEvent::of<ProjectEventKind::CodexChanged>(*index.pending_codex_list));
    index.pending_codex_list.reset();
  }
  if (!index.changed_entries.empty()) {
    MentionsUpdated updated;
    updated.entries.assign(index.changed_entries.begin(), index.changed_entries.end());
    events.push_back(ProjectEvent::of<ProjectEventKind::MentionsUpdated>(updated));
    index.changed_entries.clear();
  }
  return events;
}

}  // namespace vorin
