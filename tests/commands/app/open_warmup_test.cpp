// The warm-up before a project loads: every listed file read once, progress throttled.

#include "commands/app/open_warmup.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <mutex>

#include "core/files/disk_fs.hpp"
#include "core/project/open_project.hpp"
#include "support/fault_fs.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

using namespace std::chrono_literals;

// The callback from send() points back to this object, so it must outlive the warm-up. Events are
// added under the mutex; the tests read the list without it, once the warm-up has returned.
struct Sent {
  std::mutex mutex;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> progress;
  SendEvent send() {
    return [this](std::string_view name, std::string_view payload) -> Result<void, std::string> {
      EXPECT_EQ(name, "vorin://open-progress");
      const auto p = nlohmann::json::parse(payload);
      std::lock_guard lock(mutex);
      progress.emplace_back(p["done"], p["total"]);
      return {};
    };
  }
};

// The total of 41 is the 40 chapters and vorin.yaml.
TEST(OpenWarmup, ReadsEachFileOnceAndReportsByTheThrottle) {
  test::TempDir dir;
  test::FileList files{{"vorin.yaml", test::minimal_project_yaml("Big")}};
  for (int i = 0; i < 40; ++i) files.push_back({"manuscript/c" + std::to_string(i) + ".md", "text"});
  test::write_project(dir.path(), files);
  struct Case {
    const char* name;
    OpenThrottle throttle;
    std::size_t events;  // progress events sent, the final one included
  };
  // With the default throttle a quick warm-up sends no final event either. With zero times, 41
  // files give 42 events, and the last repeats the full count.
  const std::vector<Case> cases = {
      {"quick reads send nothing", {}, 0},
      {"no delay and no gap: one per file and the last", {{}, std::nullopt, 0ms, 0ms}, 41 + 1},
  };
  for (const auto& c : cases) {
    test::FaultFs fs;
    Sent sent;
    warm_up_project_files(fs, dir.path(), sent.send(), c.throttle);
    EXPECT_EQ(sent.progress.size(), c.events) << c.name;
    if (!sent.progress.empty()) EXPECT_EQ(sent.progress.back(), (std::pair<std::uint32_t, std::uint32_t>{41, 41}));
    std::set<Path> read;
    // insert reports false for a path already seen, so a second read of a file fails here; the
    // size below then shows that none was left out.
    for (const auto& call : fs.calls_of(test::FsOp::ReadRegularCapped)) {
      EXPECT_TRUE(read.insert(call.path).second) << call.path;
    }
    EXPECT_EQ(read.size(), 41u) << c.name;
  }
}

// The load takes the warm-up's bytes: each file read once, but a file changed since the warm-up
// read it is read again. The load lists each folder once.
TEST(OpenWarmup, TheLoadListsAndReadsOnlyWhatTheWarmUpDidNot) {
  test::TempDir dir;
  test::write_project(dir.path(), {{"manuscript/part/_folder.yaml", "id: part1\ntitle: Part\n"},
                                   {"manuscript/part/a.md", "---\nid: doca\n---\nOne.\n"},
                                   {"manuscript/b.md", "---\nid: docb\n---\nTwo.\n"},
                                   {"codex/places/p.md", "---\nid: placep\ntitle: Harbour\n---\n"}});
  // The warm-up and the load share this one file system, so its call log covers both.
  auto fs = std::make_shared<test::FaultFs>();
  fs->pass_stamps();
  Sent sent;
  ProjectLoadOptions options;
  options.prefetched = warm_up_project_files(*fs, dir.path(), sent.send());
  // The new body differs in length as well as in content, so the change does not rest on the
  // file's time alone.
  test::write_file(dir / "manuscript/b.md", "---\nid: docb\n---\nTwo, changed.\n");
  // Listings up to here belong to the warm-up. If it made 5, the count below starts at index 5 and
  // sees the load's alone.
  const std::size_t warm_up_listings = fs->calls_of(test::FsOp::ListDir).size();
  auto opened = project_open(fs, dir.path(), options);
  ASSERT_TRUE(opened.ok()) << opened.error().display();
  std::map<Path, int> reads, listings;
  // These counts include the warm-up's reads: 1 means that the load used the bytes it was handed,
  // 2 that it read the file again.
  for (const auto& call : fs->calls_of(test::FsOp::ReadRegularStamped)) ++reads[call.path];
  const auto listed = fs->calls_of(test::FsOp::ListDir);
  for (std::size_t i = warm_up_listings; i < listed.size(); ++i) ++listings[listed[i].path];
  // Without this, the check of each listing would pass on an empty map.
  EXPECT_FALSE(listings.empty());
  for (const char* rel : {"manuscript/part/_folder.yaml", "manuscript/part/a.md", "codex/places/p.md"}) {
    EXPECT_EQ(reads[dir / rel], 1) << rel;
  }
  EXPECT_EQ(reads[dir / "manuscript/b.md"], 2);
  for (const auto& [path, times] : listings) EXPECT_EQ(times, 1) << path;
  auto guard = project_lock(*opened.value());
  // The load must hold the changed text, not the bytes the warm-up read earlier.
  EXPECT_EQ(guard->store.nodes.at("docb").doc()->body, "Two, changed.\n");
  EXPECT_EQ(guard->store.nodes.at("doca").doc()->body, "One.\n");
  EXPECT_EQ(guard->store.nodes.at("part1").path, "manuscript/part");
}

// The zero times would let even a single read send progress, so the empty list means that nothing
// was counted, not that the throttle held it back.
TEST(OpenWarmup, AFolderWithoutAProjectFileIsNotRead) {
  test::TempDir dir;
  test::write_file(dir / "notes.md", "x");
  test::FaultFs fs;
  Sent sent;
  warm_up_project_files(fs, dir.path(), sent.send(), {{}, std::nullopt, 0ms, 0ms});
  EXPECT_TRUE(fs.calls_of(test::FsOp::ReadRegularCapped).empty());
  EXPECT_TRUE(sent.progress.empty());
}

}  // namespace
}  // namespace vorin
