#include "core/app/startup_mark.hpp"

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

namespace vorin {
namespace {

TEST(StartupMark, Decisions) {
  const std::optional<std::string> none;
  const std::optional<std::string> l = "/books/L";
  const std::optional<std::string> t = "/books/T";
  struct Case {
    const char* name;
    Reopen mark;
    bool exists;
    bool probe;
    std::optional<StartupOutcome> outcome;
    std::string path;
    Reopen next;
  };
  const std::vector<Case> cases = {
      {"nothing", {none, none}, false, false, std::nullopt, "", {}},
      {"last exists", {l, none}, true, true, StartupOutcome::Open, *l, {l, l}},
      {"last gone", {l, none}, false, true, StartupOutcome::Missing, *l, {}},
      {"trying alone", {none, t}, true, false, StartupOutcome::Crashed, *t, {}},
      {"trying with last", {l, l}, true, false, StartupOutcome::Crashed, *l, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(startup_needs_probe(c.mark), c.probe) << c.name;
    const auto d = decide_startup(c.mark, c.exists);
    EXPECT_EQ(d.outcome, c.outcome) << c.name;
    EXPECT_EQ(d.path, c.path) << c.name;
    EXPECT_EQ(d.next, c.next) << c.name;
  }
}

TEST(StartupMark, Titles) {
  const std::vector<RecentProject> recent = {{"/x/Book", "My Book", "t"}};
  struct Case {
    std::string path;
    std::string title;
  };
  const std::vector<Case> cases = {
      {"/x/Book", "My Book"}, {"/x/Other", "Other"}, {"/x/Other//", "Other"},
      {"C:\\Novels\\Saga\\", "Saga"}, {"/", "/"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(startup_title(recent, c.path), c.title) << c.path;
}

TEST(StartupMark, ProbeAnswersForFoldersAndFiles) {
  test::TempDir dir;
  test::write_file(dir / "file", "x");
  EXPECT_EQ(probe_folder(dir.path().string(), std::chrono::seconds(2)), true);
  EXPECT_EQ(probe_folder((dir / "file").string(), std::chrono::seconds(2)), false);
  EXPECT_EQ(probe_folder((dir / "none").string(), std::chrono::seconds(2)), false);
}

}  // namespace
}  // namespace vorin
