// A restore that cannot write the document or the folder file (a full disk)
// leaves the item in the trash, as it was, and the project's view with it.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/documents/document.hpp"
#include "core/trash/trash_operations.hpp"
#include "support/fault_fs.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

namespace fs = std::filesystem;
using test::FaultFs;
using test::FsOp;

// A failed restore must leave this file equal to this text byte for byte, so even a rewrite that
// only changed the layout would be caught. doca is absent from the order because it starts in the
// trash.
const std::string kRootFile = "id: mroot\ntitle: Manuscript\norder: [docb]\n";
// trashed_from holds the id of the folder, mroot, not its path; after a successful restore the
// field must be gone from the node.
const std::string kTrashed = "---\nid: doca\ntitle: A\ntrashed_from: mroot\n---\nA.\n";

TEST(TrashRestoreFailure, ARestoreThatCannotWriteLeavesTheItemInTheTrash) {
  struct Case {
    std::string name;
    std::function<void(FaultFs&)> arm;
    bool restored;
  };
  // The two failing rows stop the restore at different points. The first refuses the first new
  // file; the second lets one WriteNew through and refuses the next, so the document is already
  // written when the folder file fails and that first step has to be undone.
  const std::vector<Case> cases = {
      {"no fault", [](FaultFs&) {}, true},
      {"the document's metadata is not written", [](FaultFs& f) { f.fail(FsOp::WriteNew, ENOSPC); }, false},
      {"the folder's order is not written", [](FaultFs& f) { f.fail_after(FsOp::WriteNew, ENOSPC, 1); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::write_project(dir.path(), {{"manuscript/_folder.yaml", kRootFile},
                                     {"manuscript/b.md", "---\nid: docb\ntitle: B\n---\nB.\n"},
                                     {"trash/a.md", kTrashed}});
    auto fault = std::make_shared<FaultFs>();
    auto project = test::open_for_test_with_fs(fault, dir.path());
    ASSERT_TRUE(project);
    // Armed only once the project is open, so a write made while opening cannot use up the fault.
    c.arm(*fault);
    auto restored = node_restore(*project, "doca");
    ASSERT_EQ(restored.ok(), c.restored) << (restored.ok() ? "" : restored.error().display());
    EXPECT_EQ(fs::exists(dir / "manuscript/a.md"), c.restored);
    EXPECT_EQ(fs::exists(dir / "trash/a.md"), !c.restored);
    // The guard stays alive to the end of the row because node refers into the store it protects.
    auto guard = project_lock(*project);
    const StoredNode& node = guard->store.nodes.at("doca");
    if (c.restored) {
      EXPECT_EQ(node.path, "manuscript/a.md");
      EXPECT_FALSE(node.meta().trashed_from);
      continue;
    }
    // Shows that the restore failed by running into the armed fault and not for some unrelated
    // reason.
    EXPECT_FALSE(fault->failures_pending());
    EXPECT_EQ(test::read_file(dir / "manuscript/_folder.yaml"), kRootFile);
    auto back = read_document(test::read_file(dir / "trash/a.md"));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.value().meta.trashed_from, "mroot");
    // The project's view follows the disk.
    EXPECT_EQ(node.path, "trash/a.md");
    EXPECT_TRUE(node.in_trash);
    EXPECT_EQ(node.meta().trashed_from, "mroot");
    EXPECT_EQ(guard->store.trash_roots, std::vector<std::string>{"doca"});
    EXPECT_EQ(guard->store.nodes.at("mroot").children, std::vector<std::string>{"docb"});
  }
}

}  // namespace
}  // namespace vorin
