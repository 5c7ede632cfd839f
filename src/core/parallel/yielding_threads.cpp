#include "core/parallel/yielding_threads.hpp"

#include <sys/resource.h>
#include <unistd.h>

#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "core/parallel/parallel_for.hpp"

namespace vorin {

namespace {

constexpr int kLowestPriority = 19;

}  // namespace

void run_on_yielding_threads(std::size_t threads, const std::function<void()>& work) {
  std::mutex mutex;
  std::exception_ptr failed;
  auto run = [&] {
    try {
      SerialLoops on_this_thread;
      work();
    } catch (...) {
      std::lock_guard lock(mutex);
      if (!failed) failed = std::current_exception();
    }
  };
  std::vector<std::thread> started;
  started.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) {
    try {
      started.emplace_back([&] {
        // On Linux a thread's nice value is its own: this lowers this thread alone.
        (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kLowestPriority);
        run();
      });
    } catch (const std::system_error&) {
      break;  // no more threads: the work runs on those it has
    }
  }
  if (started.empty()) run();
  for (std::thread& thread : started) thread.join();
  if (failed) std::rethrow_exception(failed);
}

}  // namespace vorin
