// The compile operation around its two phases: a refused output starts no long phase, the
// long phase runs with the project's handle dropped, and the compiles of a program run are
// numbered one after the other.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "core/export/compile.hpp"
#include "core/export/compile_config.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

// What the runner saw across the compiles that share it: long_phases is a running total,
// project_alive_in_phase holds the answer of the latest phase, and jobs has each job number once
// per unbroken run of reports.
struct Observed {
  int long_phases = 0;
  bool project_alive_in_phase = false;
  std::vector<std::uint32_t> jobs;
};

// Holds seen by reference, so seen must outlive the runner. The project is held weakly, since a
// shared pointer kept here would itself hold the project open and spoil the check.
CompileRunner observing_runner(Observed& seen, const std::weak_ptr<OpenProject>& project) {
  CompileRunner runner;
  runner.run_long = [&seen, project](const std::function<Result<CompileResult>()>& phase) {
    ++seen.long_phases;
    seen.project_alive_in_phase = !project.expired();
    return phase();
  };
  runner.report = [&seen](const CompileProgress& progress) {
    if (seen.jobs.empty() || seen.jobs.back() != progress.job) seen.jobs.push_back(progress.job);
  };
  return runner;
}

TEST(Compile, ThePhasesAroundTheProjectHandle) {
  test::TempDir dir;
  test::write_project(dir.path(), {{"vorin.yaml", "format: 1\nid: book1\ntitle: My Book\nlang: en\n"},
                                   {"manuscript/1-opening.md", "---\nid: s1\ntitle: Opening\n---\nHello.\n"}});
  const CompilePreset preset = compile_default_preset(CompileFormat::md);
  Observed seen;

  struct Case {
    std::string name;
    std::string path;
    bool ok;
  };
  // Order matters: the two refused paths come first, so the count of long phases goes 0, 0, 1, 2
  // and the two job numbers come from neighbouring compiles.
  const std::vector<Case> cases = {
      {"a path inside a kept folder", (dir.path() / "manuscript" / "book.md").string(), false},
      {"not an absolute path", "book.md", false},
      {"the first compile", (dir.path() / "book.md").string(), true},
      {"the next compile", (dir.path() / "book-2.md").string(), true},
  };
  int started = 0;
  for (const Case& c : cases) {
    std::shared_ptr<OpenProject> project(test::open_for_test(dir.path()));
    ASSERT_TRUE(project) << c.name;
    // Taken before the move, after which project no longer points at anything to watch.
    const std::weak_ptr<OpenProject> watched = project;
    auto written = compile(std::move(project), preset, c.path, observing_runner(seen, watched));
    EXPECT_EQ(written.ok(), c.ok) << c.name;
    if (c.ok) ++started;
    EXPECT_EQ(seen.long_phases, started) << c.name;
    EXPECT_FALSE(seen.project_alive_in_phase) << c.name;
  }
  ASSERT_EQ(seen.jobs.size(), 2u);
  // Compared with each other, not with a fixed number, because earlier compiles in the same
  // program run advance the numbering.
  EXPECT_EQ(seen.jobs[1], seen.jobs[0] + 1);
}

// The runner never calls the phase it is given, so its own error must come back from compile
// unchanged and no book file may appear.
TEST(Compile, TheLongPhaseAnswersForTheCompile) {
  test::TempDir dir;
  test::write_project(dir.path(), {{"vorin.yaml", "format: 1\nid: book1\ntitle: My Book\nlang: en\n"}});
  CompileRunner dropped;
  dropped.run_long = [](const std::function<Result<CompileResult>()>&) -> Result<CompileResult> {
    return AppError::retry("compile failed: the job was cancelled");
  };
  auto written = compile(std::shared_ptr<OpenProject>(test::open_for_test(dir.path())),
                         compile_default_preset(CompileFormat::md), (dir.path() / "book.md").string(), dropped);
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error(), AppError::retry("compile failed: the job was cancelled"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "book.md"));
}

}  // namespace
}  // namespace vorin
