#pragma once
// Threads kept for the process's parallel work, so that a short piece of it (a
// binder change lists and checks its folders in a millisecond or two) does not pay
// for starting threads each time. A piece of work is handed to idle threads; when
// none is idle a new one is started, up to a cap, past which the work simply runs
// on fewer threads. A thread that finishes its work waits for the next.
//
// Nothing here ever waits for a thread that is not already working for the waiter,
// so work handed out from inside other work (nested parallel loops) or from several
// threads at once cannot deadlock: whoever hands out a loop also runs it itself.

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>

namespace vorin {

// Work some pool threads take part in. It must outlive every thread it was handed
// to: `wait_for_helpers` returns once none of them touches it any more.
class PoolWork {
 public:
  explicit PoolWork(std::function<void()> run) : run_(std::move(run)) {}
  PoolWork(const PoolWork&) = delete;
  PoolWork& operator=(const PoolWork&) = delete;

  // Hands the work to up to `helpers` pool threads (each runs it once); the number
  // that took it.
  std::size_t hand_out(std::size_t helpers);
  // Waits until every thread the work was handed to has finished it.
  void wait_for_helpers();
  // The first exception the work threw on a pool thread (none: null).
  std::exception_ptr failure() const;

  // Called by a pool thread.
  void run_as_helper();

 private:
  std::function<void()> run_;
  mutable std::mutex mutex_;
  std::condition_variable finished_;
  std::size_t running_ = 0;
  std::exception_ptr failure_;
};

// The most threads the pool keeps.
std::size_t worker_pool_cap();

}  // namespace vorin
