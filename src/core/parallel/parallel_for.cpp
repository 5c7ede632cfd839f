/*
 * Shares a loop's indices through one atomic counter: the calling thread and the pool's helpers
 * each take the next index until none is left.
 */
#include "core/parallel/parallel_for.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

#include "core/parallel/worker_pool.hpp"

namespace vorin {

namespace {

thread_local bool serial_loops = false;

}  // namespace

// Keeping the earlier value lets these objects nest: an inner one ending leaves the outer one in
// force.
SerialLoops::SerialLoops() : before_(serial_loops) { serial_loops = true; }

SerialLoops::~SerialLoops() { serial_loops = before_; }

std::size_t available_threads() {
  const unsigned hardware = std::thread::hardware_concurrency();
  return hardware == 0 ? 1 : hardware;
}

void parallel_for(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& body) {
  // With 8 threads and 3 indices, 3 threads run and 2 helpers are asked for.
  threads = serial_loops ? 1 : std::max<std::size_t>(1, std::min(threads, count));
  if (threads <= 1) {
    for (std::size_t i = 0; i < count; ++i) body(i);
    return;
  }
  std::atomic<std::size_t> next{0};
  auto take_indices = [&] {
    try {
      for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) body(i);
    } catch (...) {
      next.store(count);  // the others take no further index
      throw;
    }
  };
  PoolWork work(take_indices);
  work.hand_out(threads - 1);
  std::exception_ptr failed;
  try {
    take_indices();
  } catch (...) {
    failed = std::current_exception();
  }
  // Helpers use `next` and `body` by reference, so even a failed loop waits for them before it
  // leaves; the caller's own exception goes before a helper's.
  work.wait_for_helpers();
  if (!failed) failed = work.failure();
  if (failed) std::rethrow_exception(failed);
}

}  // namespace vorin
