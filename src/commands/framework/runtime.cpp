/*
 * Sizes the two thread pools, shuts them down in order and words the errors of unfinished jobs.
 */
#include "commands/framework/runtime.hpp"

#include <algorithm>
#include <thread>

namespace vorin {
namespace {

std::size_t worker_count() {
  const unsigned cores = std::thread::hardware_concurrency();
  // The core count may be reported as 0 when unknown; the clamp turns 0 into 4 and 128 into 64.
  return std::clamp<std::size_t>(cores, 4, 64);
}

}  // namespace

// Workers: one per core. Blocking pool: many threads, since its jobs mostly wait.
Runtime::Runtime()
    : workers_("command worker", worker_count(), std::chrono::seconds(30)),
      blocking_("blocking job", 256, std::chrono::seconds(10)) {}

void Runtime::shutdown() {
  // Workers end first, while the blocking pool still runs, so one waiting in `run_blocking` gets
  // its job's own answer, not a cancellation.
  workers_.shutdown();
  blocking_.shutdown();
}

std::string failed_job_text(std::exception_ptr failure) {
  try {
    if (failure) std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return std::string("the job failed: ") + e.what();
  } catch (...) {
  }
  return "the job failed";
}

IpcError unfinished_command_error(std::string_view description) {
  return IpcError{ErrorKind::Io, "the command didn't finish: " + std::string(description)};
}

}  // namespace vorin
