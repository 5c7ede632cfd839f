#pragma once
// The frame of every document and binder operation on the open project: the
// project lock held for the whole operation, then (also after a failure) the
// Codex refresh and the queued events taken, the lock released, and the events
// handed to the project's emitter.

#include <string_view>
#include <utility>
#include <vector>

#include "core/codex/codex_refresh.hpp"
#include "core/events/project_event.hpp"
#include "core/project/open_project.hpp"

namespace vorin {

enum class CodexRefresh {
  Full,      // the whole index, a changed entry list sent (binder operations, kinds)
  Answered,  // the whole index, the entry list not sent: the command answers it itself
  // After a binder change: as Full, but the entries are looked at only when a document
  // the change read again is or was one of them.
  BinderChange,
};

template <class Op>
auto run_locked_operation(OpenProject& project, CodexRefresh refresh, Op&& op) {
  std::vector<ProjectEvent> events;
  auto outcome = [&] {
    ProjectGuard state = project_lock(project);
    auto result = std::forward<Op>(op)(*state);
    if (refresh == CodexRefresh::BinderChange) {
      refresh_codex_after_binder_change(*state);
    } else {
      refresh_codex_index(*state, refresh == CodexRefresh::Full);
    }
    events = take_project_events(*state);
    return result;
  }();
  emit_project_events(std::move(events), project.emitter);
  return outcome;
}

// The same frame for an operation on the one document `id`.
template <class Op>
auto run_locked_doc_operation(OpenProject& project, std::string_view id, Op&& op) {
  std::vector<ProjectEvent> events;
  auto outcome = [&] {
    ProjectGuard state = project_lock(project);
    const auto generation = state->tree_generation;
    auto result = std::forward<Op>(op)(*state);
    refresh_after_doc_operation(*state, id, state->tree_generation != generation);
    events = take_project_events(*state);
    return result;
  }();
  emit_project_events(std::move(events), project.emitter);
  return outcome;
}

}  // namespace vorin
