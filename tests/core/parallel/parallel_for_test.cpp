#include "core/parallel/parallel_for.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/parallel/worker_pool.hpp"

namespace vorin {
namespace {

// Counts how often each index ran.
std::vector<int> run_counts(std::size_t count, std::size_t threads) {
  std::vector<std::atomic<int>> ran(count);
  parallel_for(count, threads, [&](std::size_t i) { ran[i].fetch_add(1); });
  std::vector<int> counts;
  for (const auto& each : ran) counts.push_back(each.load());
  return counts;
}

// Any size on any number of threads, asked for again and again (the pool's threads
// are handed one loop after another): every index runs exactly once.
TEST(ParallelFor, RunsEachIndexOnce) {
  for (const std::size_t count : {0u, 1u, 2u, 3u, 17u, 1000u}) {
    for (const std::size_t threads : {0u, 1u, 2u, 5u, 16u, 200u}) {
      SCOPED_TRACE(std::to_string(count) + " on " + std::to_string(threads));
      for (int round = 0; round < 20; ++round) EXPECT_EQ(run_counts(count, threads), std::vector<int>(count, 1));
    }
  }
}

// Loops inside loops, from several threads at once, more of them than the pool
// keeps: each finishes (whoever hands out a loop runs it too) and runs every index once.
TEST(ParallelFor, NestedLoopsFromSeveralThreadsFinish) {
  constexpr std::size_t kCallers = 6, kOuter = 24, kInner = 50;
  std::vector<std::atomic<int>> ran(kCallers * kOuter * kInner);
  std::vector<std::thread> callers;
  for (std::size_t c = 0; c < kCallers; ++c) {
    callers.emplace_back([&, c] {
      parallel_for(kOuter, worker_pool_cap(), [&](std::size_t o) {
        parallel_for(kInner, 8, [&](std::size_t i) { ran[(c * kOuter + o) * kInner + i].fetch_add(1); });
      });
    });
  }
  for (auto& caller : callers) caller.join();
  for (std::size_t k = 0; k < ran.size(); ++k) ASSERT_EQ(ran[k].load(), 1) << k;
}

// Running beside one another really happens: two indices that each wait for the
// other's arrival both get through.
TEST(ParallelFor, IndicesRunSideBySide) {
  std::atomic<int> arrived{0};
  parallel_for(2, 2, [&](std::size_t) {
    arrived.fetch_add(1);
    while (arrived.load() < 2) std::this_thread::yield();
  });
  EXPECT_EQ(arrived.load(), 2);
}

// A body that throws, on the calling thread or on a pool thread: the exception
// comes back to the caller, only after no thread runs the loop any more, and the
// pool serves the next loop as before.
TEST(ParallelFor, ExceptionReachesTheCaller) {
  const std::thread::id caller = std::this_thread::get_id();
  for (const bool on_caller : {true, false}) {
    SCOPED_TRACE(on_caller ? "thrown on the caller" : "thrown on a pool thread");
    std::atomic<int> inside{0};
    std::atomic<bool> thrown{false};
    try {
      parallel_for(64, 8, [&](std::size_t) {
        inside.fetch_add(1);
        const bool here = std::this_thread::get_id() == caller;
        if (here == on_caller && !thrown.exchange(true)) {
          inside.fetch_sub(1);
          throw std::runtime_error("body failed");
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        inside.fetch_sub(1);
      });
      // A pool thread may not have reached the loop before the caller ran every index.
      if (!on_caller) {
        EXPECT_FALSE(thrown.load());
      }
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "body failed");
      EXPECT_TRUE(thrown.load());
    }
    EXPECT_EQ(inside.load(), 0);
    if (on_caller) {
      EXPECT_TRUE(thrown.load());
    }
    EXPECT_EQ(run_counts(100, 8), std::vector<int>(100, 1));
  }
}

// Work handed to one pool thread and waited for later, as the binder's listings are.
TEST(PoolWork, RunsOnAnotherThreadAndIsWaitedFor) {
  std::thread::id ran_on;
  PoolWork work([&] { ran_on = std::this_thread::get_id(); });
  ASSERT_EQ(work.hand_out(1), 1u);
  work.wait_for_helpers();
  EXPECT_NE(ran_on, std::this_thread::get_id());
  EXPECT_EQ(work.failure(), nullptr);

  PoolWork failing([] { throw std::runtime_error("listing failed"); });
  ASSERT_EQ(failing.hand_out(1), 1u);
  failing.wait_for_helpers();
  EXPECT_NE(failing.failure(), nullptr);
}

}  // namespace
}  // namespace vorin
