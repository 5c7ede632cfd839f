#include "core/parallel/yielding_threads.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/parallel/parallel_for.hpp"

namespace vorin {
namespace {

int own_nice_value() { return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid())); }

// Each thread runs the work once, at the lowest priority, with the loops it starts
// kept on itself; the caller's own priority is as it was.
TEST(YieldingThreads, EachThreadRunsTheWorkOnceAtTheLowestPriorityWithItsLoopsToItself) {
  const int caller_nice = own_nice_value();
  std::mutex mutex;
  std::set<std::thread::id> workers;
  std::vector<int> nice_values;
  std::atomic<int> loops_elsewhere{0};
  run_on_yielding_threads(3, [&] {
    const std::thread::id me = std::this_thread::get_id();
    parallel_for(64, 8, [&](std::size_t) {
      if (std::this_thread::get_id() != me) loops_elsewhere.fetch_add(1);
    });
    std::lock_guard lock(mutex);
    workers.insert(me);
    nice_values.push_back(own_nice_value());
  });
  EXPECT_EQ(workers.size(), 3u);
  EXPECT_FALSE(workers.contains(std::this_thread::get_id()));
  EXPECT_EQ(nice_values, std::vector<int>(3, 19));
  EXPECT_EQ(loops_elsewhere.load(), 0);
  EXPECT_EQ(own_nice_value(), caller_nice);
}

// A thread's failure reaches the caller once every thread has ended.
TEST(YieldingThreads, AFailureIsThrownAgainAfterEveryThreadEnded) {
  std::atomic<int> ended{0};
  std::atomic<int> started{0};
  EXPECT_THROW(run_on_yielding_threads(4,
                                       [&] {
                                         if (started.fetch_add(1) == 0) throw std::runtime_error("no");
                                         ended.fetch_add(1);
                                       }),
               std::runtime_error);
  EXPECT_EQ(started.load(), 4);
  EXPECT_EQ(ended.load(), 3);
}

// Inside SerialLoops a loop runs on its own thread, however many threads it asks for.
TEST(SerialLoops, KeepsTheLoopsOfItsThreadOnThatThreadUntilItEnds) {
  const std::thread::id me = std::this_thread::get_id();
  std::atomic<int> elsewhere{0};
  std::atomic<int> ran{0};
  {
    SerialLoops serial;
    {
      SerialLoops nested;
    }
    parallel_for(100, 16, [&](std::size_t) {
      ran.fetch_add(1);
      if (std::this_thread::get_id() != me) elsewhere.fetch_add(1);
    });
  }
  EXPECT_EQ(ran.load(), 100);
  EXPECT_EQ(elsewhere.load(), 0);
}

}  // namespace
}  // namespace vorin
