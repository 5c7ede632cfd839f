// A move that cannot write the folder files (a full disk) leaves the file where it
// was, or says where it is when even that cannot be done.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/editing/binder_operations.hpp"
#include "support/fault_fs.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

namespace fs = std::filesystem;
using test::FaultFs;
using test::FsOp;

const std::string kRootFile = "id: mroot\ntitle: Manuscript\norder: [doca, part1]\n";
const std::string kPartFile = "id: part1\ntitle: Part\norder: [docb]\n";

TEST(NodeMoveFailure, AMoveThatFailsChangesNothingOrSaysWhatItDid) {
  struct Case {
    std::string name;
    std::function<void(FaultFs&)> arm;
    bool moved_on_disk;
    bool ok;
    std::string message_part;  // of the error, when it failed
  };
  // The move renames the file (the first rename), then writes both folder files
  // together: both written beside their files first, then each put in place (the
  // second and third renames).
  const std::vector<Case> cases = {
      {"no fault", [](FaultFs&) {}, true, true, ""},
      {"the old folder's order is not written", [](FaultFs& f) { f.fail(FsOp::WriteNew, ENOSPC); }, false, false,
       "No space left"},
      {"the new folder's order is not written", [](FaultFs& f) { f.fail_after(FsOp::WriteNew, ENOSPC, 1); }, false,
       false, "No space left"},
      {"the new folder's order is not put in place after the old one's was",
       [](FaultFs& f) { f.fail_after(FsOp::Rename, EIO, 2); }, false, false, "Input/output error"},
      {"nor can the old folder's order be put back",
       [](FaultFs& f) {
         f.fail_after(FsOp::Rename, EIO, 2);
         f.fail_after(FsOp::WriteNew, ENOSPC, 2);
       },
       true, false, "manuscript/a.md was moved to manuscript/Part/a.md"},
      {"nor can the file be moved back",
       [](FaultFs& f) {
         // The renames after the failed one: the old folder's order put back, then the move back.
         f.fail_after(FsOp::Rename, EIO, 2);
         f.fail_after(FsOp::Rename, EIO, 1);
       },
       true, false, "manuscript/a.md was moved to manuscript/Part/a.md"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::write_project(dir.path(), {{"manuscript/_folder.yaml", kRootFile},
                                     {"manuscript/a.md", "---\nid: doca\ntitle: A\n---\nA.\n"},
                                     {"manuscript/Part/_folder.yaml", kPartFile},
                                     {"manuscript/Part/b.md", "---\nid: docb\ntitle: B\n---\nB.\n"}});
    auto fault = std::make_shared<FaultFs>();
    auto project = test::open_for_test_with_fs(fault, dir.path());
    ASSERT_TRUE(project);
    c.arm(*fault);
    auto moved = node_move(*project, "doca", "part1", 1);
    ASSERT_EQ(moved.ok(), c.ok) << (moved.ok() ? "" : moved.error().display());
    EXPECT_EQ(fs::exists(dir / "manuscript/Part/a.md"), c.moved_on_disk);
    EXPECT_EQ(fs::exists(dir / "manuscript/a.md"), !c.moved_on_disk);
    if (!c.ok) {
      EXPECT_NE(moved.error().display().find(c.message_part), std::string::npos) << moved.error().display();
    }
    if (!c.moved_on_disk) {
      EXPECT_EQ(test::read_file(dir / "manuscript/_folder.yaml"), kRootFile);
      EXPECT_EQ(test::read_file(dir / "manuscript/Part/_folder.yaml"), kPartFile);
    }
    // The project's view follows the disk.
    auto guard = project_lock(*project);
    EXPECT_EQ(guard->store.nodes.at("doca").path, c.moved_on_disk ? "manuscript/Part/a.md" : "manuscript/a.md");
  }
}

}  // namespace
}  // namespace vorin
