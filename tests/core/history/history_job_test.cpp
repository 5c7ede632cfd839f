// The history job: packing loose objects past the thresholds, and the job
// thread ending with the project.

#include <gtest/gtest.h>

#include <chrono>

#include "core/history/history_job.hpp"
#include "support/history_fixture.hpp"

namespace vorin::test {
namespace {

const FileList kBook = {{"manuscript/one.md", "---\nid: s1\n---\ntext\n"}};

// Adds `count` loose blobs of `size` bytes each, of bytes that do not compress.
void add_loose_blobs(ProjectHistory& history, std::size_t count, std::size_t size) {
  // The seed is fixed, so each run stores the same bytes. The state carries on from blob to blob,
  // which makes their contents differ; equal blobs would share one id and count once. A second
  // call on the same history would repeat the first one's blobs.
  std::uint32_t x = 12345;
  for (std::size_t i = 0; i < count; ++i) {
    std::string bytes(size, '\0');
    for (char& c : bytes) {
      x = x * 1103515245u + 12345u;
      // The top byte is taken because the low bits of such a generator repeat after a few steps.
      c = static_cast<char>(x >> 24);
    }
    git_oid id;
    ASSERT_EQ(git_blob_create_from_buffer(&id, history.repo.get(), bytes.data(), bytes.size()), 0);
  }
}

std::size_t loose_count(ProjectHistory& history) { return count_loose_objects(history).value().objects.size(); }

TEST(HistoryJob, LooseObjectsArePackedPastTheThresholds) {
  struct Case {
    std::string name;
    std::size_t count;
    std::size_t size;
    bool packed;
  };
  // The first two cases stand on either side of the count threshold. The third stays far below it
  // and goes by size: four blobs of 8 MiB and one byte are 33554436 bytes, 4 more than 32 MiB.
  const std::vector<Case> cases = {
      {"999 small objects stay loose", 999, 64, false},
      {"1000 objects are packed", 1000, 64, true},
      {"a few objects of 32 MiB together are packed", 4, 8 * 1024 * 1024 + 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HistoryProject p;
    p.open(kBook);
    HistoryGuard guard(p.history());
    ProjectHistory& history = *p.history().history;
    // Opening may already have left loose objects, so they are taken off to land exactly on the
    // case's count. The subtraction is unsigned, so `before` must not exceed that count.
    const std::size_t before = loose_count(history);
    add_loose_blobs(history, c.count - before, c.size);
    ASSERT_EQ(loose_count(history), c.count);
    ASSERT_TRUE(pack_if_needed(history).ok());
    EXPECT_EQ(loose_count(history), c.packed ? 0u : c.count);
    if (!c.packed) continue;
    // Every object is still there, and nothing was left aside.
    if (git_available()) {
      // No commit or tree refers to the added blobs, so git would list them as dangling without
      // the option.
      EXPECT_EQ(run_in(history.git_dir, "git fsck --no-progress --no-dangling").status, 0);
    }
    EXPECT_EQ(run_in(history.git_dir, "find objects -name '*.packed' | wc -l").out, "0\n");
  }
}

TEST(HistoryJob, TheJobEndsWithTheProject) {
  HistoryProject p;
  p.env["VORIN_CHECKPOINT_IDLE_SECS"] = "1";
  write_project(p.root(), kBook);
  p.project = open_for_test(p.root(), p.clock);
  CheckpointTimerConfig options;
  options.repository_folder = p.data.path();
  options.env = [](const char*) -> std::optional<std::string> { return std::nullopt; };
  // The idle time is far longer than the test allows, so the job must be woken to end; sleeping it
  // out would fail the time check.
  options.idle = std::chrono::seconds(300);
  open_history(p.project->history, options);
  ASSERT_TRUE(p.project->history->job.joinable());
  const auto start = std::chrono::steady_clock::now();
  // Destroying the project has to end its job thread, and the clock covers all of it.
  p.project.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
}

}  // namespace
}  // namespace vorin::test
