/*
 * Runs queued tasks on threads that are started on demand and leave after idling. One mutex guards
 * the queue, the worker list and the counters: submitting wakes an idle thread or spawns one, and
 * each thread loops taking tasks from the front, running them unlocked. A leaving thread only
 * marks its record as ended; a later spawn or the shutdown joins it.
 */
#include "commands/framework/thread_pool.hpp"

#include <exception>
#include <iterator>
#include <thread>

#include "base/log_line.hpp"

namespace vorin {
namespace {

thread_local ThreadPool* t_current_pool = nullptr;

}  // namespace

ThreadPool::ThreadPool(std::string name, std::size_t limit, std::chrono::milliseconds idle_timeout)
    : name_(std::move(name)), limit_(limit == 0 ? 1 : limit), idle_timeout_(idle_timeout) {}

ThreadPool::~ThreadPool() { shutdown(); }

ThreadPool* ThreadPool::current() { return t_current_pool; }

bool ThreadPool::submit(Task task) {
  std::unique_lock lock(mutex_);
  if (stopping_) return false;
  queue_.push_back(std::move(task));
  // The right side is the number of tasks already ahead of this one. With 2 idle threads and 1
  // task ahead, a thread is left for it; with 2 ahead, another must be started.
  if (idle_ > queue_.size() - 1) {
    work_.notify_one();
  } else if (threads_ - waiting_ < limit_) {
    spawn_locked();
  }
  return true;
}

std::list<ThreadPool::Worker> ThreadPool::take_ended_locked() {
  std::list<Worker> ended;
  for (auto it = workers_.begin(); it != workers_.end();) {
    const auto next = std::next(it);
    if (it->ended) ended.splice(ended.end(), workers_, it);
    it = next;
  }
  return ended;
}

void ThreadPool::spawn_locked() {
  // Threads that ended by idling are joined here: each has left its loop, so
  // the join waits only for the rest of its exit.
  for (Worker& ended : take_ended_locked()) ended.thread.join();
  try {
    // List iterators survive changes to other entries, so the thread can keep `self` as its own
    // record.
    const auto self = workers_.emplace(workers_.end());
    try {
      self->thread = std::thread([this, self] { run_thread(self); });
    } catch (...) {
      workers_.erase(self);
      throw;
    }
    // The caller holds the mutex, so the new thread cannot lower this count before it is raised.
    ++threads_;
  } catch (const std::system_error& e) {
    // Out of threads: the queued task waits for a running thread.
    log_line(name_ + ": no new thread: " + e.what());
  }
}

void ThreadPool::run_thread(std::list<Worker>::iterator self) {
  t_current_pool = this;
  std::unique_lock lock(mutex_);
  for (;;) {
    while (queue_.empty() && !stopping_) {
      ++idle_;
      const bool woken = work_.wait_for(lock, idle_timeout_, [this] { return !queue_.empty() || stopping_; });
      --idle_;
      if (!woken) break;
    }
    if (queue_.empty()) break;  // idle too long, or stopping
    Task task = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    try {
      task();
    } catch (const std::exception& e) {
      log_line(name_ + ": a task failed: " + e.what());
    } catch (...) {
      log_line(name_ + ": a task failed");
    }
    // Destroys the captures while unlocked; their destructors may answer a call or use this pool.
    task = nullptr;
    lock.lock();
  }
  --threads_;
  self->ended = true;
  ended_.notify_all();
}

// Must not run on a thread of this pool, which would wait for its own end.
void ThreadPool::shutdown() {
  std::deque<Task> dropped;
  {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    // Tasks are swapped out under the lock but destroyed after it, since destroying one can run
    // reply code.
    dropped.swap(queue_);
    work_.notify_all();
  }
  dropped.clear();
  std::list<Worker> ended;
  {
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [this] { return threads_ == 0; });
    ended = take_ended_locked();
  }
  for (Worker& worker : ended) worker.thread.join();
}

ThreadPool::WaitingSection::WaitingSection(ThreadPool* pool) : pool_(pool == current() ? pool : nullptr) {
  if (pool_ == nullptr) return;
  std::lock_guard lock(pool_->mutex_);
  ++pool_->waiting_;
  // With a limit of 4 and 4 threads, one waiting leaves 3 counted, so a queued task gets a fifth
  // thread.
  if (!pool_->queue_.empty() && pool_->idle_ == 0 && !pool_->stopping_ &&
      pool_->threads_ - pool_->waiting_ < pool_->limit_)
    pool_->spawn_locked();
}

ThreadPool::WaitingSection::~WaitingSection() {
  if (pool_ == nullptr) return;
  std::lock_guard lock(pool_->mutex_);
  // The counted threads may now exceed the limit until some idle out; no running task is stopped.
  --pool_->waiting_;
}

}  // namespace vorin
