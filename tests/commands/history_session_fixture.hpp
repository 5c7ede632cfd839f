#pragma once
// A project session whose history can be set up on demand, its repository
// folder a fresh temporary one and no history job running.

#include "commands/binder_session_fixture.hpp"
#include "core/history/open_history.hpp"

namespace vorin::test {

class HistorySession : public ProjectSession {
 protected:
  void open_the_history() {
    auto project = state_->lock_project_slot().project();
    CheckpointTimerConfig options;
    options.repository_folder = data_.path();
    options.env = [](const char*) -> std::optional<std::string> { return std::nullopt; };
    options.start_job = false;
    open_history(project->history, options);
  }
  TempDir data_;
};

}  // namespace vorin::test
