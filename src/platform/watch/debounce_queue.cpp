/*
 * Holds one pending event per path in a map, and errors in a separate list that does not wait for
 * the timeout. It takes no lock, so the owner must serialise the calls.
 */
#include "platform/watch/debounce_queue.hpp"

#include <utility>

namespace vorin {

void DebounceQueue::add(FsEventKind kind, const std::filesystem::path& path, Clock::time_point now) {
  // An existing entry keeps its first time, so later events can change the kind but never extend
  // the wait.
  auto [it, fresh] = pending_.try_emplace(path, Pending{kind, now});
  if (fresh) return;
  FsEventKind& held = it->second.kind;
  // A lost-events notice stays one; a new path that is then written stays new.
  if (held == FsEventKind::Rescan || (held == FsEventKind::Create && kind == FsEventKind::Modify)) return;
  held = kind;
}

void DebounceQueue::add_error(std::string text) { errors_.push_back(std::move(text)); }

std::vector<FsEvent> DebounceQueue::take_due(Clock::time_point now) {
  std::vector<FsEvent> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (now - it->second.first >= timeout_) {
      due.push_back(FsEvent{it->second.kind, {it->first}});
      // erase returns the next entry, which keeps the iterator valid.
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  return due;
}

std::vector<std::string> DebounceQueue::take_errors() { return std::exchange(errors_, {}); }

}  // namespace vorin
