#pragma once
// HistoryContext: the project's history machinery as the background threads
// share it. The history itself is not set up here: the context keeps the
// reason it is not available.

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "base/ordered_mutex.hpp"
#include "core/files/project_files.hpp"
#include "core/project/project_clock.hpp"
#include "core/project/project_event.hpp"

namespace vorin {

struct ProjectShared;

struct HistoryContext {
  // Set when the project is loaded and never changed: read without a lock.
  std::shared_ptr<ProjectShared> state;
  std::shared_ptr<ProjectFs> fs;
  Path root;
  SharedCounter write_counter;
  SharedCounter folder_op_counter;
  std::shared_ptr<std::atomic<bool>> alive;

  // The history's one lock, guarding every field below. A history operation (a
  // delete from the trash with its checkpoint) holds it throughout and takes the
  // project lock inside it (the order: docs/conventions.md, "Locks").
  OrderedMutex mutex{LockRank::History};
  std::string history_unavailable = "history is not set up";
  std::shared_ptr<ProjectClock> clock;
  std::optional<std::string> device;
  std::chrono::seconds checkpoint_idle{300};
  std::chrono::seconds checkpoint_interval{600};
  ProjectEmitter listener;

  // Threads waiting in project_lock.
  std::atomic<int> lock_waiters{0};
};

void history_set_device(HistoryContext& history, const std::string& device);

}  // namespace vorin
