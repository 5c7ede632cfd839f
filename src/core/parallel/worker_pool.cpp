#include "core/parallel/worker_pool.hpp"

#include <algorithm>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace vorin {
namespace {

// One kept thread: it sleeps until work is handed to it.
struct PoolThread {
  std::condition_variable wake;
  PoolWork* work = nullptr;  // guarded by the pool's mutex
};

class WorkerPool {
 public:
  // The threads that took the work (at most `wanted`).
  std::size_t hand_out(PoolWork& work, std::size_t wanted) {
    std::size_t given = 0;
    std::lock_guard lock(mutex_);
    while (given < wanted && !idle_.empty()) {
      PoolThread* thread = idle_.back();
      idle_.pop_back();
      thread->work = &work;
      thread->wake.notify_one();
      ++given;
    }
    while (given < wanted && threads_.size() < worker_pool_cap()) {
      auto thread = std::make_unique<PoolThread>();
      thread->work = &work;
      try {
        std::thread([this, kept = thread.get()] { serve(*kept); }).detach();
      } catch (const std::system_error&) {
        break;  // no more threads: the work runs on those it has
      }
      threads_.push_back(std::move(thread));
      ++given;
    }
    return given;
  }

 private:
  void serve(PoolThread& self) {
    std::unique_lock lock(mutex_);
    for (;;) {
      self.wake.wait(lock, [&] { return self.work != nullptr; });
      PoolWork* work = self.work;
      lock.unlock();
      work->run_as_helper();  // the work may be gone once this returns
      lock.lock();
      self.work = nullptr;
      idle_.push_back(&self);
    }
  }

  std::mutex mutex_;
  std::vector<std::unique_ptr<PoolThread>> threads_;
  std::vector<PoolThread*> idle_;
};

// Kept for the life of the process: its threads never end, so it is never destroyed.
WorkerPool& worker_pool() {
  static WorkerPool* const pool = new WorkerPool;
  return *pool;
}

}  // namespace

std::size_t worker_pool_cap() {
  const unsigned hardware = std::thread::hardware_concurrency();
  return std::max<std::size_t>(64, 4 * static_cast<std::size_t>(hardware));
}

std::size_t PoolWork::hand_out(std::size_t helpers) {
  if (helpers == 0) return 0;
  {
    std::lock_guard lock(mutex_);
    running_ += helpers;
  }
  const std::size_t given = worker_pool().hand_out(*this, helpers);
  if (given < helpers) {
    std::lock_guard lock(mutex_);
    running_ -= helpers - given;
    if (running_ == 0) finished_.notify_all();
  }
  return given;
}

void PoolWork::wait_for_helpers() {
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [&] { return running_ == 0; });
}

std::exception_ptr PoolWork::failure() const {
  std::lock_guard lock(mutex_);
  return failure_;
}

void PoolWork::run_as_helper() {
  std::exception_ptr failed;
  try {
    run_();
  } catch (...) {
    failed = std::current_exception();
  }
  // Notified under the lock: the waiter cannot destroy the work before this returns.
  std::lock_guard lock(mutex_);
  if (failed && !failure_) failure_ = failed;
  if (--running_ == 0) finished_.notify_all();
}

}  // namespace vorin
