// An import killed at any point of its writing: the destination is never a
// project that passes for whole while it is not, and a new import into it
// clears what the killed one left and succeeds.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "core/files/disk_fs.hpp"
#include "core/import/import_into_project.hpp"
#include "core/import/import_staging.hpp"
#include "support/fault_fs.hpp"
#include "support/imported_nodes.hpp"
#include "support/temp_dir.hpp"
#include "support/test_in_child.hpp"

namespace vorin {
namespace {

using test::FaultFs;
using test::FsOp;
using test::TempDir;

namespace fs = std::filesystem;

const auto doc = &test::imported_doc;
const auto folder = &test::imported_folder;

// The tree has folders two deep, a document at the top, trash, a research file and a label, so the
// import has many different writes at which it can be killed.
ImportedTree book_tree() {
  ImportedTree tree;
  tree.manuscript = {folder("Part One", {doc("Arrival", "It rained.\n"), doc("Night", "Dark.\n")}),
                     folder("Part Two", {folder("Deep", {doc("Well", "Water.\n")})}), doc("Coda", "End.\n")};
  tree.trash = {doc("Cut", "cut\n")};
  tree.research = {ImportedResearchFile{"Notes", "%PDF-1", "pdf"}};
  tree.labels = std::vector<LenientTag>{LenientTag{true, "draft", "Draft"}};
  return tree;
}

// The reader passed in ignores the source and returns the fixed tree. Each run therefore has the
// same content to write, and the source folder can stay empty. Writes go through `files`, which is
// where a test puts its faults.
Result<ImportReport> import_book(const Path& source, const Path& dest, std::shared_ptr<ProjectFs> files) {
  return import_into_new_project_with(
      std::move(files), ImportKind::markdown, source.string(), dest.string(), "en", nullptr,
      [](ProjectFs&, const Path&, const ImportProgressFn&) -> Result<ImportedTree> { return book_tree(); });
}

// The files of a project folder that an import writes, by relative path
// (the program's working files, but the report, left out).
std::set<std::string> project_files_of(const Path& root) {
  std::set<std::string> found;
  // A missing folder and an empty one both give an empty set, so a caller who cares about the
  // difference must ask for it separately.
  if (!fs::exists(root)) return found;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string rel = fs::relative(entry.path(), root).string();
    if (rel.starts_with(".vorin/") && rel != ".vorin/import-report.md") continue;
    // The folder's own name has no trailing slash and so isn't caught by the prefix test above.
    if (rel == ".vorin") continue;
    // The slash keeps a folder distinct from a file of the same name when two sets are compared.
    found.insert(rel + (entry.is_directory() ? "/" : ""));
  }
  return found;
}

// Staging folders are made beside the destination, not in it, so it is the parent that has to be
// searched.
std::vector<std::string> staging_left(const Path& parent) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(parent)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(kImportStagingPrefix)) names.push_back(name);
  }
  return names;
}

// The import of the book with the process killed just before the n-th call of `op`.
[[noreturn]] void import_and_get_killed(const Path& source, const Path& dest, FsOp op, int n) {
  auto faults = std::make_shared<FaultFs>();
  test::kill_before_nth(*faults, op, n);
  (void)import_book(source, dest, faults);
  // Reached only if the import made fewer than n calls of `op`. Leaving with status 0 at once
  // keeps the child from going on with the test, and import_killed then answers false.
  std::_Exit(0);
}

// Runs the import in a child process killed before the n-th call of `op`; true
// when it was killed (false: it ended on its own).
bool import_killed(const Path& source, const Path& dest, FsOp op, int n) {
  // Four lines, read back in the same order by the child, so neither path may contain a line
  // break.
  const std::string task = std::to_string(static_cast<int>(op)) + "\n" + std::to_string(n) + "\n" +
                           source.string() + "\n" + dest.string();
  // A child ended by a signal is reported as 128 plus its number, here 128 + 9 = 137. The
  // DISABLED_ prefix keeps the child's test out of ordinary runs.
  return test::run_test_in_child("ImportInterrupted", "DISABLED_ImportKilledInChild", task) == 128 + SIGKILL;
}

// The child's side of import_killed.
TEST(ImportInterrupted, DISABLED_ImportKilledInChild) {
  const std::optional<std::string> task = test::child_task();
  // Someone may run the disabled tests by hand; without a task there is nothing to import, so the
  // test skips.
  if (!task) GTEST_SKIP() << "run only by import_killed";
  std::istringstream lines(*task);
  std::string op, n, source, dest;
  std::getline(lines, op);
  std::getline(lines, n);
  std::getline(lines, source);
  std::getline(lines, dest);
  import_and_get_killed(source, dest, static_cast<FsOp>(std::stoi(op)), std::stoi(n));
}

// A first import without faults records what a whole project looks like and how many calls of each
// kind it takes. The import is then killed before every one of those calls in turn, with the
// destination first missing and then present but empty. Afterwards the destination must be either
// untouched or whole, and a second import must act accordingly.
TEST(ImportInterrupted, AKillAtAnyWriteNeverLeavesAPartProjectAndTheRetrySucceeds) {
  TempDir dir;
  const Path source = dir / "source";
  fs::create_directory(source);
  std::set<std::string> whole;
  std::map<FsOp, std::size_t> calls;
  {
    auto counting = std::make_shared<FaultFs>();
    auto report = import_book(source, dir / "reference", counting);
    ASSERT_TRUE(report.ok()) << report.error().display();
    whole = project_files_of(dir / "reference");
    for (const FsOp op : {FsOp::WriteNew, FsOp::Rename, FsOp::CreateDirAll, FsOp::RemoveFile})
      calls[op] = counting->calls_of(op).size();
  }
  // Guards the loops below against passing for nothing: an empty reference would make an empty
  // destination look whole, and without recorded calls no kill would be tried.
  ASSERT_TRUE(whole.contains("manuscript/Part Two/Deep/Well.md"));
  ASSERT_GT(calls[FsOp::WriteNew], 10u);

  for (const bool dest_existed : {false, true}) {
    for (const auto& [op, count] : calls) {
      for (std::size_t n = 1; n <= count; ++n) {
        SCOPED_TRACE((dest_existed ? "into an empty folder, op " : "into a new folder, op ") +
                     std::to_string(static_cast<int>(op)) + " call " + std::to_string(n));
        const Path dest = dir / "Novel";
        // Only the destination is reset. Staging folders of the round before must already be gone,
        // as the end of each round checks.
        fs::remove_all(dest);
        if (dest_existed) fs::create_directory(dest);
        const bool killed = import_killed(source, dest, op, static_cast<int>(n));
        // n never exceeds the number of calls in the reference run, so a child that ended on its
        // own means the import made fewer calls this time.
        EXPECT_TRUE(killed);

        const std::set<std::string> left = project_files_of(dest);
        // A kill late enough, after the project is in place, leaves everything there, and that
        // counts as finished.
        const bool finished = left == whole;
        if (!finished) {
          // Not a project at all: the destination is as the writer had it.
          EXPECT_TRUE(left.empty()) << "a part project of " << left.size() << " of " << whole.size() << " entries";
          // The empty set of files can't show whether the folder itself was created or removed, so
          // this is asked separately.
          EXPECT_EQ(fs::exists(dest), dest_existed);
          // The retry uses the real disk layer, without faults, on exactly what the killed child
          // left.
          auto retried = import_book(source, dest, make_disk_fs());
          ASSERT_TRUE(retried.ok()) << retried.error().display();
          EXPECT_EQ(project_files_of(dest), whole);
        } else {
          auto again = import_book(source, dest, make_disk_fs());
          // A whole project is never imported over: the second attempt is refused.
          ASSERT_FALSE(again.ok());
          EXPECT_EQ(again.error().kind(), ErrorKind::AlreadyExists);
        }
        // Holds for both branches, so even an import that is refused must clear what the killed
        // one left beside the destination.
        EXPECT_EQ(staging_left(dir.path()), std::vector<std::string>{});
      }
    }
  }
}

// A staging folder's name carries the process id of its import, and the marker inside names the
// destination. A folder may go only if that process has ended and the marker is the right one, or
// if it holds nothing beyond an unfinished marker. In every other case it could be someone else's
// and must stay.
TEST(ImportInterrupted, OnlyWhatAnEndedImportIntoTheDestinationLeftIsCleared) {
  TempDir dir;
  const Path dest = dir / "Novel";
  // Gives the id of a process that has certainly ended. Waiting for the child matters, since until
  // then it remains in the process table. It leaves by _exit so that it doesn't run the exit
  // handlers copied from the test program.
  const pid_t ended = [] {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
  }();
  const std::string ended_name = std::string(kImportStagingPrefix) + std::to_string(ended) + "-1";
  const std::string marker(kImportStagingMarker);
  // Looks like a real import's remains: a partly written project with the marker beside it. The
  // folders are made first because both files go into them.
  const auto leftover = [&](const std::string& name, const std::string& marker_text) {
    fs::create_directories(dir / name / "project/manuscript");
    test::write_file(dir / name / "project/manuscript/a.md", "words");
    test::write_file(dir / name / marker, marker_text);
  };
  struct Case {
    std::string name;
    std::function<void()> make;
    // What to look for after clearing: mostly the staging folder itself, but in the case of the
    // linked folder a file behind the link.
    std::string path;
    bool cleared;
  };
  const std::vector<Case> cases = {
      {"an ended import into the destination", [&] { leftover(ended_name, import_staging_marker_text(dest)); },
       ended_name, true},
      {"an ended import into another folder",
       [&] { leftover(ended_name, import_staging_marker_text(dir / "Other")); }, ended_name, false},
      {"an import still running (this process)",
       [&] {
         // The marker is right for the destination, so only the live process id keeps this folder.
         leftover(std::string(kImportStagingPrefix) + std::to_string(getpid()) + "-1",
                  import_staging_marker_text(dest));
       },
       std::string(kImportStagingPrefix) + std::to_string(getpid()) + "-1", false},
      {"our name without a marker",
       [&] {
         // With content but no marker, nothing tells which import it came from, so it stays.
         fs::create_directories(dir / ended_name / "project");
         test::write_file(dir / ended_name / "project/vorin.yaml", "id: x\n");
       },
       ended_name, false},
      {"our name, empty (killed before its marker)", [&] { fs::create_directories(dir / ended_name); }, ended_name,
       true},
      {"our name with only a marker cut short",
       [&] {
         fs::create_directories(dir / ended_name);
         // The first five characters are what a kill in the middle of writing the marker could
         // leave. With nothing else in the folder, no work can be lost by removing it.
         test::write_file(dir / ended_name / marker, import_staging_marker_text(dest).substr(0, 5));
       },
       ended_name, true},
      {"a marker cut short beside something else",
       [&] {
         fs::create_directories(dir / ended_name);
         test::write_file(dir / ended_name / marker, import_staging_marker_text(dest).substr(0, 5));
         // The same cut marker as in the case before, but the extra file shows that the folder
         // holds more than an unfinished start.
         test::write_file(dir / ended_name / "notes.txt", "mine");
       },
       ended_name, false},
      {"a marker of other text alone",
       [&] {
         fs::create_directories(dir / ended_name);
         // Unlike a marker cut short, this text isn't the beginning of the right one.
         test::write_file(dir / ended_name / marker, "something of mine");
       },
       ended_name, false},
      {"a marker that is a link to one",
       [&] {
         leftover(ended_name, "");
         test::write_file(dir / "true-marker", import_staging_marker_text(dest));
         fs::remove(dir / ended_name / marker);
         // The link leads to the correct text, so the folder is kept only because the marker
         // itself isn't a regular file.
         fs::create_symlink(dir / "true-marker", dir / ended_name / marker);
       },
       ended_name, false},
      {"a link of our name to a folder with a marker",
       [&] {
         // The folder behind the link would qualify by its marker. The file checked lies inside it
         // and would be lost if clearing followed the link.
         leftover("elsewhere", import_staging_marker_text(dest));
         fs::create_directory_symlink(dir / "elsewhere", dir / ended_name);
       },
       "elsewhere/project/manuscript/a.md", false},
      {"a file of our name", [&] { test::write_file(dir / ended_name, import_staging_marker_text(dest)); },
       ended_name, false},
      {"a name that only starts like ours",
       [&] { leftover(std::string(kImportStagingPrefix) + "x-1", import_staging_marker_text(dest)); },
       std::string(kImportStagingPrefix) + "x-1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases reuse the same names, so each must start from an empty folder.
    for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
    c.make();
    clear_interrupted_imports(*make_disk_fs(), dest);
    // symlink_status looks at the name itself and doesn't follow a link there, so even a link to
    // nothing would count as still present.
    EXPECT_EQ(!fs::exists(fs::symlink_status(dir / c.path)), c.cleared);
  }
}

}  // namespace
}  // namespace vorin
