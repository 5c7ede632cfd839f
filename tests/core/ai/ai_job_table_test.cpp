/*
 * Exercises the cancel flags of numbered jobs. Registering a number hands out a flag, and
 * cancelling it sets the flag of the number's current registration. A cancel with no registration
 * to reach waits in early_cancels until the next registration takes it or its time runs out on the
 * table's clock. The tests drive both orders of the two calls, by hand and from two threads, and
 * look for leftovers that would hit a later job.
 */
#include "core/ai/ai_job_table.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace vorin {
namespace {

using std::chrono::seconds;
using std::chrono::steady_clock;

struct FakeClock {
  steady_clock::time_point now{};
  // The lambda holds this, so advancing now is seen by a table already built. The FakeClock must
  // stay where it is and outlive that table.
  AiJobClock clock() {
    return [this] { return now; };
  }
};

TEST(AiJobTable, CancelReachesARunningJob) {
  AiJobTable table;
  const AiCancelFlag flag = register_ai_job(table, 7);
  EXPECT_FALSE(flag->load());
  cancel_ai_job(table, 7);
  cancel_ai_job(table, 7);
  EXPECT_TRUE(flag->load());
  EXPECT_TRUE(table.early_cancels.empty());
}

TEST(AiJobTable, EarlyCancelIsKeptForSixtySeconds) {
  struct Case {
    int wait_seconds;
    bool starts_cancelled;
  };
  // 59 and 60 straddle the limit: a cancel aged exactly 60 seconds no longer counts.
  for (const Case c : {Case{0, true}, Case{30, true}, Case{59, true}, Case{60, false}, Case{61, false}}) {
    SCOPED_TRACE(c.wait_seconds);
    FakeClock time;
    AiJobTable table(time.clock());
    cancel_ai_job(table, 3);
    time.now += seconds(c.wait_seconds);
    EXPECT_EQ(register_ai_job(table, 3)->load(), c.starts_cancelled);
    // Registration removes the waiting cancel even when it was too old to apply.
    EXPECT_TRUE(table.early_cancels.empty());
    unregister_ai_job(table, 3);
    EXPECT_FALSE(register_ai_job(table, 3)->load());  // the early cancel was used up
  }
}

TEST(AiJobTable, OldEarlyCancelsAreSweptByTheNextEarlyCancel) {
  FakeClock time;
  AiJobTable table(time.clock());
  cancel_ai_job(table, 1);
  time.now += seconds(60);
  cancel_ai_job(table, 2);
  EXPECT_EQ(table.early_cancels.size(), 1u);
  EXPECT_TRUE(table.early_cancels.contains(2));
}

TEST(AiJobTable, SecondRegistrationTakesTheCancels) {
  AiJobTable table;
  const AiCancelFlag first = register_ai_job(table, 5);
  const AiCancelFlag second = register_ai_job(table, 5);
  cancel_ai_job(table, 5);
  EXPECT_FALSE(first->load());
  EXPECT_TRUE(second->load());
  unregister_ai_job(table, 5);
  cancel_ai_job(table, 5);
  EXPECT_TRUE(table.early_cancels.contains(5));
}

// A cancel racing the registration of its job must reach that job, whichever
// comes first, and leave nothing behind that would cancel the next job of the
// same number.
TEST(AiJobTable, CancelRacingRegistrationAlwaysReachesTheJob) {
  constexpr int rounds = 2000;
  int lost = 0;
  int left_behind = 0;
  for (int round = 0; round < rounds; ++round) {
    AiJobTable table;
    std::atomic<int> ready{0};
    AiCancelFlag flag;
    std::thread registering([&] {
      // Both threads spin until the count is 2, so that the two calls overlap as closely as
      // possible.
      ready.fetch_add(1);
      while (ready.load() < 2) std::this_thread::yield();
      flag = register_ai_job(table, 42);
    });
    std::thread cancelling([&] {
      ready.fetch_add(1);
      while (ready.load() < 2) std::this_thread::yield();
      cancel_ai_job(table, 42);
    });
    registering.join();
    cancelling.join();
    // Reading flag here is free of a race because both joins come first.
    if (!flag->load()) ++lost;
    unregister_ai_job(table, 42);
    if (register_ai_job(table, 42)->load()) ++left_behind;
  }
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(left_behind, 0);
}

}  // namespace
}  // namespace vorin
