#pragma once
// Debouncing of raw watcher events, without threads or clocks of its own.
// Events about one path are gathered for the timeout after the first of them and
// then given out as one event; a path that keeps changing is so given out once per
// timeout, never held back for ever.

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/watch/fs_event.hpp"

namespace vorin {

class DebounceQueue {
 public:
  using Clock = std::chrono::steady_clock;

  explicit DebounceQueue(Clock::duration timeout) : timeout_(timeout) {}

  void add(FsEventKind kind, const std::filesystem::path& path, Clock::time_point now);
  void add_error(std::string text);

  // The events due at `now`, one per path in path order. A later kind replaces an
  // earlier one, except that a lost-events notice stays one and a created path
  // that is then written stays created.
  std::vector<FsEvent> take_due(Clock::time_point now);
  std::vector<std::string> take_errors();

  bool empty() const { return pending_.empty() && errors_.empty(); }

 private:
  struct Pending {
    FsEventKind kind;
    Clock::time_point first;  // first event since the path was last given out
  };
  Clock::duration timeout_;
  std::map<std::filesystem::path, Pending> pending_;
  std::vector<std::string> errors_;
};

}  // namespace vorin
