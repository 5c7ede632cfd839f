#pragma once
// A pool of threads that run submitted tasks. Threads start when work arrives
// and no thread is idle, up to `limit` running at once, and end after
// `idle_timeout` without work.
//
// A pool thread about to wait on something outside the pool (a blocking job,
// a lock held by a long operation) opens a `WaitingSection`: while it waits it
// does not count against the limit, so the pool's other work keeps moving.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>

namespace vorin {

class ThreadPool {
 public:
  using Task = std::function<void()>;

  ThreadPool(std::string name, std::size_t limit, std::chrono::milliseconds idle_timeout);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // Queues the task; false (the task is dropped) once the pool is shut down.
  bool submit(Task task);

  // Stops taking tasks, drops the queued ones (destroying them on this
  // thread) and waits until every pool thread has ended, its thread-local
  // state (a library's too) destroyed: nothing of a pool thread outlives it.
  void shutdown();

  // The pool whose thread this is, or null.
  static ThreadPool* current();

  class WaitingSection {
   public:
    // On a thread of `pool`; a no-op elsewhere.
    explicit WaitingSection(ThreadPool* pool);
    ~WaitingSection();
    WaitingSection(const WaitingSection&) = delete;
    WaitingSection& operator=(const WaitingSection&) = delete;

   private:
    ThreadPool* pool_;
  };

 private:
  // A pool thread; `ended` once it has left its loop (it is then joined by
  // the next start of a thread, or by shutdown).
  struct Worker {
    std::thread thread;
    bool ended = false;
  };

  void spawn_locked();
  void run_thread(std::list<Worker>::iterator self);
  std::list<Worker> take_ended_locked();

  const std::string name_;
  const std::size_t limit_;
  const std::chrono::milliseconds idle_timeout_;

  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable ended_;
  std::deque<Task> queue_;
  std::list<Worker> workers_;
  std::size_t threads_ = 0;
  std::size_t idle_ = 0;
  std::size_t waiting_ = 0;
  bool stopping_ = false;
};

}  // namespace vorin
