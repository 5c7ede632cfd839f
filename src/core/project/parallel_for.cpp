/*
 * Shares the indexes among the calling thread and its helpers through one atomic counter; the
 * jthread destructors join the helpers before the return.
 */
#include "core/project/parallel_for.hpp"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace vorin {

void parallel_for(std::size_t count, std::size_t workers, const std::function<void(std::size_t)>& body) {
  std::atomic<std::size_t> next{0};
  auto run = [&] {
    for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) body(i);
  };
  // Count 3 with 8 workers gives 3 threads; a zero for either gives 1.
  std::size_t threads = std::clamp<std::size_t>(std::min(workers, count), 1, workers == 0 ? 1 : workers);
  if (threads <= 1) {
    run();
    return;
  }
  std::vector<std::jthread> pool;
  pool.reserve(threads - 1);
  for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(run);
  run();
}

}  // namespace vorin
