#pragma once
// Keeping the codex index of the open project current. Every function here
// runs under the project lock; the events it queues are taken with
// take_project_events and sent after the lock is released.
//

#include <string_view>
#include <vector>

#include "core/codex/codex_index.hpp"
#include "core/project/project_state.hpp"

namespace vorin {

// Brings the codex index up to date after a change that may have touched the
// codex or any document: with `emit`, a changed entry list is queued for
// "vorin://codex-changed"; changed mention counts are always queued. After a
// change to codex entries (create, patch, kind moves, family links) `emit` is
// false when the command answers the entry list itself.
void refresh_codex_index(ProjectState& state, bool emit);

// Reads the entries again when the codex documents' ids, paths or front
// matter changed (only the documents that changed), rebuilds the matcher when
// the patterns changed, and queues the entry list for "vorin://codex-changed"
// when it differs from the one last published and `emit` is set.
void rebuild_codex_index(ProjectState& state, bool emit);

// Searches again the manuscript documents whose body changed (all of them
// after a new matcher), drops the records of documents that are gone, and
// notes the entries whose counts changed.
void update_mentions_index(ProjectState& state);

// Ends a binder change: the entries are read again (and the entry list queued when
// it changed) only when a document noted since the last update is or was a codex
// document, or when the changes are not all known; then the mentions.
void refresh_codex_after_binder_change(ProjectState& state);

// After one document was read, written or had its metadata changed.
void refresh_doc_mentions(ProjectState& state, std::string_view id);

// Ends an operation on one document: that document's mentions, or the whole
// index when a rescan ran meanwhile.
void refresh_after_doc_operation(ProjectState& state, std::string_view id, bool rescanned);

}  // namespace vorin
