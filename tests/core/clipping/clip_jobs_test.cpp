/*
 * Checks that a clip can be cancelled by its number while a ClipJobEntry for it lives: the entry
 * puts a flag into the shared registry, cancel sets that flag, and the entry's end takes it out
 * again.
 */
#include "core/clipping/clip_jobs.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace vorin {
namespace {

TEST(ClipJobs, ASecondClipWithTheSameNumberStaysCancellable) {
  std::optional<ClipJobEntry> first(std::in_place, 7001u);
  ClipJobEntry second(7001u);
  first.reset();  // the first clip ends while the second still runs
  // Both entries use number 7001, so ending the first must not remove the flag that the second
  // registered.
  EXPECT_TRUE(clip_jobs()->cancel(7001u));
  EXPECT_TRUE(second.flag()->load());
}

TEST(ClipJobs, CancelFindsOnlyRunningClips) {
  EXPECT_FALSE(clip_jobs()->cancel(7002u));
  {
    ClipJobEntry entry(7002u);
    // The registry hands out the very flag the entry holds, so a cancel reaches whoever watches
    // it.
    EXPECT_EQ(clip_jobs()->flag_of(7002u), entry.flag());
    EXPECT_FALSE(entry.flag()->load());
    EXPECT_TRUE(clip_jobs()->cancel(7002u));
    EXPECT_TRUE(entry.flag()->load());
  }
  EXPECT_FALSE(clip_jobs()->cancel(7002u));
}

}  // namespace
}  // namespace vorin
