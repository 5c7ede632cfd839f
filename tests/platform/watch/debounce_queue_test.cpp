/*
 * Tests the queue that holds file events back until their path's timeout has passed. Time is
 * passed in by the caller, so the tests play a script of events and takes on an invented clock and
 * need no sleeping. Errors go through the same queue but do not wait.
 */
#include "platform/watch/debounce_queue.hpp"

#include <gtest/gtest.h>

namespace vorin {
namespace {

using Clock = DebounceQueue::Clock;
using std::chrono::milliseconds;

TEST(DebounceQueue, GathersEventsPerPathForTheTimeout) {
  struct Raw {
    int at_ms;
    FsEventKind kind;
    std::string path;
  };
  struct Take {
    int at_ms;
    std::vector<FsEvent> due;
  };
  struct Case {
    std::string name;
    std::vector<Raw> raw;
    std::vector<Take> takes;
  };
  using K = FsEventKind;
  const std::vector<Case> cases = {
      {"one event waits for the timeout",
       {{0, K::Modify, "/p/a"}},
       {{299, {}}, {300, {{K::Modify, {"/p/a"}}}}, {600, {}}}},
      {"repeats within the window become one event",
       {{0, K::Create, "/p/a"}, {100, K::Modify, "/p/a"}, {250, K::Modify, "/p/a"}},
       {{300, {{K::Create, {"/p/a"}}}}}},
      {"a removal replaces earlier kinds",
       {{0, K::Create, "/p/a"}, {10, K::Remove, "/p/a"}},
       {{300, {{K::Remove, {"/p/a"}}}}}},
      {"lost events stay a rescan",
       {{0, K::Rescan, "/p"}, {10, K::Modify, "/p"}},
       {{300, {{K::Rescan, {"/p"}}}}}},
      {"paths fall due on their own and come in path order",
       {{0, K::Modify, "/p/b"}, {0, K::Modify, "/p/a"}, {200, K::Create, "/p/c"}},
       {{300, {{K::Modify, {"/p/a"}}, {K::Modify, {"/p/b"}}}}, {499, {}}, {500, {{K::Create, {"/p/c"}}}}}},
      {"a path that keeps changing is given out once per timeout",
       {{0, K::Modify, "/p/a"}, {200, K::Modify, "/p/a"}, {400, K::Modify, "/p/a"}, {600, K::Modify, "/p/a"}},
       {{300, {{K::Modify, {"/p/a"}}}}, {650, {}}, {700, {{K::Modify, {"/p/a"}}}}}},
  };
  // A path's window starts with its first event and is not extended by later ones. In the last
  // case the event at 200 joins the window from 0, which is due at 300; the one at 400 opens a new
  // window, so 650 gives nothing and 700 gives the next event.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DebounceQueue queue(milliseconds(300));
    const Clock::time_point zero{};
    std::size_t next_raw = 0;
    for (const auto& take : c.takes) {
      // Events up to and including the time of the take go in first. Adding them all at the start
      // would put later ones into a window that should have closed already.
      while (next_raw < c.raw.size() && c.raw[next_raw].at_ms <= take.at_ms) {
        const auto& r = c.raw[next_raw++];
        queue.add(r.kind, r.path, zero + milliseconds(r.at_ms));
      }
      SCOPED_TRACE(take.at_ms);
      EXPECT_EQ(queue.take_due(zero + milliseconds(take.at_ms)), take.due);
    }
    // The last take of a case must therefore leave nothing waiting.
    EXPECT_TRUE(queue.empty());
  }
}

TEST(DebounceQueue, ErrorsAreHandedOverAtOnce) {
  DebounceQueue queue(milliseconds(300));
  queue.add_error("watch limit reached");
  // A waiting error alone makes the queue non-empty, so a caller that tests empty() does not miss
  // it.
  EXPECT_FALSE(queue.empty());
  EXPECT_EQ(queue.take_errors(), std::vector<std::string>{"watch limit reached"});
  // Taking hands the errors over, so they are not reported twice.
  EXPECT_TRUE(queue.take_errors().empty());
}

}  // namespace
}  // namespace vorin
