// A save meeting another program's save that lands while it runs: the other
// program's text stays the file, its copy goes to the conflict store and the
// submitted text to the recovery store, as when the file had changed before.

#include <gtest/gtest.h>

#include <functional>

#include "core/editing/doc_operations.hpp"
#include "core/values/content_hash.hpp"
#include "support/fault_fs.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

namespace fs = std::filesystem;
using test::FsOp;

const std::string kOnDisk = "---\nid: doca\ntitle: A\n---\nOnce.\n";

// Every file's text in a folder of the project (none when the folder is missing).
std::vector<std::string> texts_in(const fs::path& folder) {
  std::vector<std::string> out;
  if (!fs::exists(folder)) return out;
  for (const auto& entry : fs::directory_iterator(folder)) out.push_back(test::read_file(entry.path()));
  return out;
}

bool holds(const std::vector<std::string>& texts, std::string_view part) {
  return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(part) != std::string::npos; });
}

// A project holding manuscript/a.md as kOnDisk, opened through a file layer whose calls a case can fault.
struct FaultedProject {
  test::TempDir dir;
  std::shared_ptr<test::FaultFs> fault = std::make_shared<test::FaultFs>();
  OpenProjectPtr project;
  fs::path file = dir / "manuscript/a.md";

  FaultedProject() {
    test::write_project(dir.path(), {{"manuscript/a.md", kOnDisk}});
    project = test::open_for_test_with_fs(fault, dir.path(), std::make_shared<test::FixedClock>(1700000000));
  }
};

TEST(DocWriteOutsideSave, ASaveLandingDuringTheWriteIsNeverOverwritten) {
  struct Case {
    std::string name;
    std::optional<FsOp> lands_before;  // the call the other program's save lands before
    std::optional<int> exchange_fails;  // the exchange is refused with this error
    bool conflict;
  };
  const std::vector<Case> cases = {
      {"no other save", std::nullopt, std::nullopt, false},
      {"while the temporary file is written", FsOp::WriteNew, std::nullopt, true},
      {"between the last look and the swap", FsOp::Exchange, std::nullopt, true},
      {"no exchange on this file system, no other save", std::nullopt, EINVAL, false},
      {"no exchange on this file system, save while writing", FsOp::WriteNew, EINVAL, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FaultedProject p;
    ASSERT_TRUE(p.project);
    const test::TempDir& dir = p.dir;
    const auto& fault = p.fault;
    const fs::path& file = p.file;
    const std::string theirs = "---\nid: doca\ntitle: A\n---\nTheirs.\n";
    if (c.lands_before) {
      // An editor that saves by writing a file of its own and renaming it over the document.
      fault->before_next(*c.lands_before, [&] {
        test::write_file(dir / "manuscript/.a.md.editor", theirs);
        fs::rename(dir / "manuscript/.a.md.editor", file);
      });
    }
    if (c.exchange_fails) fault->fail(FsOp::Exchange, *c.exchange_fails);

    auto written = doc_write(*p.project, "doca", "Mine.\n", content_hash("Once.\n"));
    ASSERT_TRUE(written.ok()) << written.error().display();
    EXPECT_EQ(std::holds_alternative<WriteConflict>(written.value()), c.conflict);
    EXPECT_EQ(std::holds_alternative<WriteWritten>(written.value()), !c.conflict);
    if (c.conflict) {
      EXPECT_EQ(test::read_file(file), theirs);
      EXPECT_TRUE(holds(texts_in(dir / ".vorin/conflicts"), "Theirs.")) << "the other save's copy";
      EXPECT_TRUE(holds(texts_in(dir / ".vorin/recovery"), "Mine.")) << "the submitted text";
    } else {
      EXPECT_EQ(test::read_file(file), "---\nid: doca\ntitle: A\n---\nMine.\n");
    }
    for (const auto& entry : fs::directory_iterator(dir / "manuscript")) {
      EXPECT_FALSE(entry.path().string().ends_with(".vorin-tmp")) << entry.path();
    }
  }
}

TEST(DocWriteOutsideSave, TextForADocumentDeletedOutsideGoesToRecovery) {
  struct Case {
    std::string name;
    std::optional<FsOp> deleted_before;  // none: deleted before the save began
  };
  const std::vector<Case> cases = {
      {"deleted before the save", std::nullopt},
      {"deleted while the temporary file is written", FsOp::WriteNew},
      {"deleted between the last look and the swap", FsOp::Exchange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FaultedProject p;
    ASSERT_TRUE(p.project);
    const test::TempDir& dir = p.dir;
    const auto& fault = p.fault;
    const fs::path& file = p.file;
    if (c.deleted_before) {
      fault->before_next(*c.deleted_before, [&] { fs::remove(file); });
    } else {
      fs::remove(file);
    }
    auto written = doc_write(*p.project, "doca", "Mine.\n", content_hash("Once.\n"));
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().kind(), ErrorKind::NotFound);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(holds(texts_in(dir / ".vorin/recovery"), "Mine.")) << "the submitted text";
  }
}

TEST(DocWriteOutsideSave, AReadOnlyDocumentIsNotOverwrittenAndTheTextIsKept) {
  test::TempDir dir;
  test::write_project(dir.path(), {{"manuscript/a.md", kOnDisk}});
  auto project = test::open_for_test(dir.path(), std::make_shared<test::FixedClock>(1700000000));
  ASSERT_TRUE(project);
  const fs::path file = dir / "manuscript/a.md";
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  auto written = doc_write(*project, "doca", "Mine.\n", content_hash("Once.\n"));
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error().kind(), ErrorKind::Io);
  EXPECT_EQ(test::read_file(file), kOnDisk);
  EXPECT_TRUE(holds(texts_in(dir / ".vorin/recovery"), "Mine.")) << "the submitted text";
}

}  // namespace
}  // namespace vorin
