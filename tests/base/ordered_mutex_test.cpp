#include "base/ordered_mutex.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace vorin {
namespace {

using namespace std::chrono_literals;

// One owner's lock of each rank, and a second project's lock.
struct Locks {
  CheckedOrderedMutex slot{LockRank::AppSlot};
  CheckedOrderedMutex history{LockRank::History};
  CheckedOrderedMutex project{LockRank::Project};
  CheckedOrderedMutex other_project{LockRank::Project};
};

struct WrongOrderCase {
  std::string name;
  std::function<void(Locks&)> take;
  std::string message;
};

class OrderedMutexDeath : public testing::Test {
 protected:
  // Other tests leave no thread running, but the threadsafe style does not depend on it.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(OrderedMutexDeath, WrongOrderAbortsNamingBothLocks) {
  const std::vector<WrongOrderCase> cases = {
      {"slot under project",
       [](Locks& l) {
         std::lock_guard project(l.project);
         std::lock_guard slot(l.slot);
       },
       "lock order broken: taking the app slot lock while holding the project lock"},
      {"history under project",
       [](Locks& l) {
         std::unique_lock project(l.project);
         std::unique_lock history(l.history);
       },
       "taking the history lock while holding the project lock"},
      {"slot under history, through scoped_lock",
       [](Locks& l) {
         std::scoped_lock history(l.history);
         std::scoped_lock slot(l.slot);
       },
       "taking the app slot lock while holding the history lock"},
      {"a lower lock given up and taken again under a higher one",
       [](Locks& l) {
         std::unique_lock history(l.history);
         std::lock_guard project(l.project);
         history.unlock();
         history.lock();
       },
       "taking the history lock while holding the project lock"},
      {"two locks of one rank",
       [](Locks& l) {
         std::lock_guard project(l.project);
         std::lock_guard other(l.other_project);
       },
       "taking the project lock while holding the project lock"},
      {"the same lock again, before it would wait for itself",
       [](Locks& l) {
         std::lock_guard history(l.history);
         l.history.lock();
       },
       "taking the history lock while holding the history lock"},
      {"a refused try that falls back to lock",
       [](Locks& l) {
         std::lock_guard project(l.project);
         std::unique_lock slot(l.slot, std::try_to_lock);
         if (!slot.owns_lock()) slot.lock();
       },
       "taking the app slot lock while holding the project lock"},
      {"a wait that takes its lock back under a higher one",
       [](Locks& l) {
         std::condition_variable_any changed;
         std::unique_lock history(l.history);
         std::lock_guard project(l.project);
         changed.wait_for(history, 1ms);
       },
       "taking the history lock while holding the project lock"},
      {"releasing a lock this thread does not hold", [](Locks& l) { l.project.unlock(); },
       "releasing the project lock, which this thread does not hold"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Locks locks;
    EXPECT_DEATH(c.take(locks), c.message);
  }
}

TEST_F(OrderedMutexDeath, TheProgramsLocksAreCheckedWhenCheckingIsOn) {
  if (!kLockOrderChecked) GTEST_SKIP() << "a build without lock order checks";
  OrderedMutex slot{LockRank::AppSlot};
  OrderedMutex project{LockRank::Project};
  EXPECT_DEATH(
      {
        std::lock_guard held(project);
        std::lock_guard taken(slot);
      },
      "taking the app slot lock while holding the project lock");
}

TEST(OrderedMutex, RightOrderAndRetakingAfterReleaseGoThrough) {
  Locks l;
  {
    std::lock_guard slot(l.slot);
    std::unique_lock history(l.history);
    std::scoped_lock project(l.project);
  }
  // Released in any order, each rank leaves the held list.
  std::unique_lock slot(l.slot);
  std::unique_lock history(l.history);
  slot.unlock();
  {
    std::lock_guard project(l.project);
  }
  history.unlock();
  slot.lock();
  history.lock();
  {
    std::lock_guard project(l.project);
  }
  history.unlock();
  slot.unlock();
  // Nothing held: any single lock may come first.
  {
    std::lock_guard project(l.project);
  }
  std::lock_guard other(l.other_project);
}

TEST(OrderedMutex, TryLockTakesOnlyInOrder) {
  Locks l;
  std::unique_lock history(l.history, std::try_to_lock);
  ASSERT_TRUE(history.owns_lock());
  EXPECT_FALSE(l.slot.try_lock());  // out of order: refused though free
  std::unique_lock project(l.project, std::try_to_lock);
  EXPECT_TRUE(project.owns_lock());
  history.unlock();
  project.unlock();
  EXPECT_TRUE(l.slot.try_lock());
  l.slot.unlock();
}

TEST(OrderedMutex, ScopedLockOfSeveralTakesThemWhileOneIsBusy) {
  Locks l;
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "highest named first" : "lowest named first");
    std::latch held(1);
    std::thread holder([&] {
      std::lock_guard project(l.project);
      held.count_down();
      std::this_thread::sleep_for(20ms);
    });
    held.wait();
    if (reversed) {
      std::scoped_lock both(l.project, l.slot);
    } else {
      std::scoped_lock both(l.slot, l.project);
    }
    holder.join();
  }
}

TEST(OrderedMutex, ConditionWaitGivesTheLockUpAndTakesItBack) {
  Locks l;
  std::condition_variable_any changed;
  bool ready = false;
  std::unique_lock slot(l.slot);
  std::thread setter([&] {
    std::lock_guard lock(l.slot);
    ready = true;
    changed.notify_all();
  });
  changed.wait(slot, [&] { return ready; });
  std::lock_guard project(l.project);  // above the slot taken back
  setter.join();
}

TEST(OrderedMutex, EachThreadKeepsItsOwnHeldLocks) {
  // Each thread takes a lower rank than the one before it holds, all held at once:
  // one thread's locks do not count for another.
  Locks l;
  std::latch project_held(1);
  std::latch slot_held(1);
  std::latch done(1);
  std::thread first([&] {
    std::lock_guard project(l.project);
    project_held.count_down();
    done.wait();
  });
  std::thread second([&] {
    project_held.wait();
    std::lock_guard slot(l.slot);
    slot_held.count_down();
    done.wait();
  });
  slot_held.wait();
  {
    std::lock_guard history(l.history);
    std::lock_guard other(l.other_project);
  }
  done.count_down();
  first.join();
  second.join();
}

}  // namespace
}  // namespace vorin
