#pragma once
// A debouncer thread in front of an event source: gathers raw events into a
// DebounceQueue and calls the handler with each due batch.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/watch/debounce_queue.hpp"
#include "platform/watch/fs_event.hpp"

namespace vorin {

class Debouncer final : public WatchSink {
 public:
  // The queue is looked at every tick (a quarter of the timeout by default).
  Debouncer(std::chrono::milliseconds timeout, WatchHandler handler);
  ~Debouncer() override;  // stops the thread; undelivered events are dropped
  Debouncer(const Debouncer&) = delete;
  Debouncer& operator=(const Debouncer&) = delete;

  void event(FsEventKind kind, const std::filesystem::path& path) override;
  void error(std::string text) override;

 private:
  void run();

  std::chrono::milliseconds tick_;
  WatchHandler handler_;
  std::mutex mutex_;
  std::condition_variable wake_;
  DebounceQueue queue_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace vorin
