// The warm-up before a project loads: every listed file read once, progress throttled.

#include "commands/open_warmup.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <mutex>

#include "core/files/disk_fs.hpp"
#include "support/fault_fs.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

using namespace std::chrono_literals;

// Collects the done/total pairs; the callback from send() keeps a pointer to this object, so a
// Sent must outlive the warm-up it is passed to.
struct Sent {
  std::mutex mutex;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> progress;
  SendEvent send() {
    return [this](std::string_view name, std::string_view payload) -> Result<void, std::string> {
      EXPECT_EQ(name, "vorin://open-progress");
      const auto p = nlohmann::json::parse(payload);
      // The payload is parsed before the lock is taken, which covers only the shared vector.
      std::lock_guard lock(mutex);
      progress.emplace_back(p["done"], p["total"]);
      return {};
    };
  }
};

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
  // There are 41 files: vorin.yaml and 40 chapters. With both times at 0 ms each read sends an
  // event and a closing one follows, hence 42; the default throttle stays silent as long as these
  // tiny reads finish quickly.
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
    // insert().second is false for a path already in the set, so a second read of one file fails
    // here; the size check below catches a file left out.
    for (const auto& call : fs.calls_of(test::FsOp::Read)) EXPECT_TRUE(read.insert(call.path).second) << call.path;
    EXPECT_EQ(read.size(), 41u) << c.name;
  }
}

TEST(OpenWarmup, AFolderWithoutAProjectFileIsNotRead) {
  test::TempDir dir;
  test::write_file(dir / "notes.md", "x");
  test::FaultFs fs;
  Sent sent;
  // Zero delay and gap rule out the throttle as the reason for the silence.
  warm_up_project_files(fs, dir.path(), sent.send(), {{}, std::nullopt, 0ms, 0ms});
  EXPECT_TRUE(fs.calls_of(test::FsOp::Read).empty());
  EXPECT_TRUE(sent.progress.empty());
}

}  // namespace
}  // namespace vorin
