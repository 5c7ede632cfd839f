#pragma once
// The async runtime of the command layer: workers that run command tasks and
// a blocking pool for work that waits on files, the network or the CPU for
// long (`run_blocking`).

#include <exception>
#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "commands/framework/thread_pool.hpp"
#include "commands/ipc/ipc_result.hpp"

namespace vorin {

class Runtime {
 public:
  Runtime();
  ThreadPool& workers() { return workers_; }
  ThreadPool& blocking() { return blocking_; }
  // Drops queued work and waits for every thread to end.
  void shutdown();

 private:
  ThreadPool workers_;
  ThreadPool blocking_;
};

// The description of a job that ended by throwing, for "the command didn't finish: {}".
std::string failed_job_text(std::exception_ptr failure);
inline constexpr std::string_view kCancelledJobText = "the job was cancelled";


// The error of a command whose job did not finish: kind io,
// "the command didn't finish: {description}".
IpcError unfinished_command_error(std::string_view description);

// The answer of a blocking job that did not run to its end, reworded with a command's own
// prefix in place of "the command didn't finish: "; every other answer as it is.
template <class T>
IpcResult<T> reword_unfinished(IpcResult<T> result, std::string_view prefix) {
  constexpr std::string_view kUnfinishedPrefix = "the command didn't finish: ";
  if (!result.ok() && result.error().kind == ErrorKind::Io && result.error().message.starts_with(kUnfinishedPrefix)) {
    IpcError error = result.error();
    error.message = std::string(prefix) + error.message.substr(kUnfinishedPrefix.size());
    return error;
  }
  return result;
}

// Runs `job` (returning a Result with an AppError or an IpcError) on the
// blocking pool and waits for it; a worker waiting here frees its place for
// other tasks. A job that throws or is dropped unrun answers
// `unfinished_command_error`.
template <class Job>
auto run_blocking(Runtime& runtime, Job job)
    -> IpcResult<result_value_t<std::invoke_result_t<Job&>>> {
  using R = std::invoke_result_t<Job&>;
  using Out = IpcResult<result_value_t<R>>;

  // Shared by the queued task and this caller; answers "cancelled" when the
  // task is destroyed without having run.
  struct Pending {
    explicit Pending(Job j) : job(std::move(j)) {}
    ~Pending() {
      if (!answered) promise.set_value(Out(unfinished_command_error(kCancelledJobText)));
    }
    Job job;
    std::promise<Out> promise;
    bool answered = false;
  };
  auto pending = std::make_shared<Pending>(std::move(job));
  std::future<Out> future = pending->promise.get_future();
  runtime.blocking().submit([pending] {
    Out out = [&]() -> Out {
      try {
        return to_ipc_result(pending->job());
      } catch (...) {
        return unfinished_command_error(failed_job_text(std::current_exception()));
      }
    }();
    pending->answered = true;
    pending->promise.set_value(std::move(out));
  });
  pending.reset();
  ThreadPool::WaitingSection waiting(&runtime.workers());
  return future.get();
}

}  // namespace vorin
