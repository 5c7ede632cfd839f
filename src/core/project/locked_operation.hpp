#pragma once
// The frame of every document and binder operation on the open project: the
// project lock held for the whole operation, then (also after a failure) the
// features' after-operation work and the queued events taken, the lock
// released, and the events handed to the project's emitter.

#include <string_view>
#include <utility>
#include <vector>

#include "core/events/project_event.hpp"
#include "core/project/open_project.hpp"
#include "core/project/project_hooks.hpp"

namespace vorin {

template <class Op>
auto run_locked_operation(OpenProject& project, ChangeReach reach, Op&& op) {
  std::vector<ProjectEvent> events;
  auto outcome = [&] {
    ProjectGuard state = project_lock(project);
    auto result = std::forward<Op>(op)(*state);
    end_project_operation(*state, OperationEnd{reach});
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
    end_project_operation(*state, OperationEnd{ChangeReach::Document, id, state->tree_generation != generation});
    events = take_project_events(*state);
    return result;
  }();
  emit_project_events(std::move(events), project.emitter);
  return outcome;
}

}  // namespace vorin
