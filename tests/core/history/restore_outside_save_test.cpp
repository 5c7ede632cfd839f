// Restoring while another program saves some of the files the restore is
// changing: each file is replaced or removed only while it still holds what
// the restore read. What the other program saved stays on disk, reaches the
// restore version and is not answered as the restore's change. The other
// program acts at chosen moments through the fault-injecting file layer.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/history/history_restore.hpp"
#include "core/history/version_making.hpp"
#include "core/project/project_rescan.hpp"
#include "support/fault_fs.hpp"
#include "support/history_fixture.hpp"

namespace vorin::test {
namespace {

constexpr int kScenes = 40;

std::string scene_name(int n) { return "s" + std::to_string(100 + n) + ".md"; }
std::string scene_path(int n) { return "manuscript/" + scene_name(n); }
std::string scene_text(int n, std::string_view body) {
  return "---\nid: s" + std::to_string(100 + n) + "\ntitle: T\n---\n" + std::string(body);
}
std::string scene_id(int n) { return "s" + std::to_string(100 + n); }

std::function<bool(const Path&)> temporary_of(int n) {
  return [name = scene_name(n)](const Path& path) {
    const std::string file = path.filename().string();
    return file.starts_with(name + ".") && file.ends_with(".vorin-tmp");
  };
}

// A book whose scenes were all rewritten since `old`, with one scene `old` lacks.
struct RewrittenBook {
  HistoryProject p;
  std::shared_ptr<FaultFs> fs = std::make_shared<FaultFs>();
  Version old;

  RewrittenBook() {
    FileList files;
    for (int n = 0; n < kScenes; ++n) files.emplace_back(scene_path(n), scene_text(n, "old words\n"));
    p.open(files, fs);
    old = *history_checkpoint(p.history(), CheckpointReason::Manual).value();
    for (int n = 0; n < kScenes; ++n) p.touch(scene_path(n), scene_text(n, "new words\n"));
    p.touch(scene_path(kScenes), scene_text(kScenes, "a later scene\n"));
    auto guard = project_lock(*p.project);
    (void)project_rescan(*guard);
  }
};

TEST(RestoreOutsideSave, AFileSavedByAnotherProgramIsKept) {
  struct Case {
    std::string name;
    FsOp op;                 // the call of the restore just before which the other program acts
    int at_scene;            // on the temporary file of this scene's write
    int saved_scene;         // the scene the other program saves
    bool one_document;       // a restore of that scene alone
  };
  const std::vector<Case> cases = {
      {"saved while earlier files are written", FsOp::WriteNew, 10, 30, false},
      {"saved between the last look and the swap", FsOp::Exchange, 20, 20, false},
      {"a file to be removed saved while others are written", FsOp::WriteNew, 35, kScenes, false},
      {"a document restore saved between the last look and the swap", FsOp::Exchange, 7, 7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RewrittenBook book;
    HistoryProject& p = book.p;
    const std::string saved = scene_text(c.saved_scene, "saved by another program\n");
    book.fs->before_next_at(c.op, temporary_of(c.at_scene),
                            [&] { write_file(p.root() / scene_path(c.saved_scene), saved); });
    const auto restored = restore_version(p.history(), book.old.id,
                                          c.one_document ? std::optional(scene_id(c.saved_scene)) : std::nullopt);
    ASSERT_TRUE(restored.ok()) << restored.error().display();
    EXPECT_FALSE(book.fs->failures_pending());

    EXPECT_EQ(read_file(p.root() / scene_path(c.saved_scene)), saved);
    ASSERT_TRUE(restored->version.has_value());
    {
      HistoryGuard guard(p.history());
      EXPECT_TRUE(latest_version_holds(*p.history().history, scene_path(c.saved_scene), saved));
    }
    for (const DocChange& change : restored->changed) EXPECT_NE(change.id, scene_id(c.saved_scene));
    EXPECT_EQ(restored->changed.size(), c.one_document ? 0u : std::size_t{kScenes - (c.saved_scene < kScenes)});
    if (c.one_document) continue;
    for (int n = 0; n < kScenes; ++n) {
      if (n != c.saved_scene) EXPECT_EQ(read_file(p.root() / scene_path(n)), scene_text(n, "old words\n")) << n;
    }
  }
}

}  // namespace
}  // namespace vorin::test
