/*
 * Runs one thread that wakes each tick, takes errors and due events from the queue and passes them
 * to the handler in separate batches, errors first. One mutex guards the queue and the stop flag.
 */
#include "platform/watch/debouncer.hpp"

#include <algorithm>
#include <utility>

namespace vorin {

// The tick is at least 1 ms: a timeout of 3 ms would divide to 0 and make the loop spin. The
// thread is the last member, so everything it uses exists when it starts.
Debouncer::Debouncer(std::chrono::milliseconds timeout, WatchHandler handler)
    : tick_(std::max(std::chrono::milliseconds(1), timeout / 4)),
      handler_(std::move(handler)),
      queue_(timeout),
      thread_([this] { run(); }) {}

Debouncer::~Debouncer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void Debouncer::event(FsEventKind kind, const std::filesystem::path& path) {
  std::lock_guard lock(mutex_);
  queue_.add(kind, path, DebounceQueue::Clock::now());
}

void Debouncer::error(std::string text) {
  std::lock_guard lock(mutex_);
  queue_.add_error(std::move(text));
}

void Debouncer::run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait_for(lock, tick_, [this] { return stopping_; });
    if (stopping_) return;
    WatchBatch errors{{}, queue_.take_errors()};
    WatchBatch events{queue_.take_due(DebounceQueue::Clock::now()), {}};
    // Unlocked so that event() and error() need not wait while the handler runs.
    lock.unlock();
    if (!errors.errors.empty()) handler_(std::move(errors));
    if (!events.events.empty()) handler_(std::move(events));
    lock.lock();
  }
}

}  // namespace vorin
