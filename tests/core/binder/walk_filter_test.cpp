// The one filter of the project walks: what the app's rescan and vorin-mcp's
// project view take in from a folder listing.

#include "core/binder/walk_filter.hpp"

#include <gtest/gtest.h>

namespace vorin {
namespace {

TEST(WalkFilter, TakesFoldersAndMarkdownFilesOnly) {
  enum class Kind { folder, file, other };  // other: a link, FIFO, device or socket as listed
  struct Case {
    const char* name;
    Kind kind;
    bool skipped;
  };
  const std::vector<Case> cases = {
      {"scene.md", Kind::file, false},
      {"Part One", Kind::folder, false},
      {"notes.md", Kind::folder, false},  // a folder needs no extension
      {".draft.md", Kind::file, true},
      {".git", Kind::folder, true},
      {"~tmp.md", Kind::file, true},
      {"notes.txt", Kind::file, true},
      {"Scene.markdown", Kind::file, true},
      {"UPPER.MD", Kind::file, true},
      {"_folder.yaml", Kind::file, true},
      {"scene.md.vorin-tmp", Kind::file, true},
      {"Part.vorin-tmp", Kind::folder, true},
      {"a.sync-conflict-20240101-101010-ABCDEF1.md", Kind::file, true},
      {"a (Jo's conflicted copy 2024-01-01).md", Kind::file, true},
      {"linked.md", Kind::other, true},
      {"linked", Kind::other, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FsEntry entry;
    entry.name = c.name;
    entry.is_dir = c.kind == Kind::folder;
    entry.is_file = c.kind == Kind::file;
    EXPECT_EQ(is_skipped_listed_entry(entry), c.skipped);
    if (c.kind != Kind::other) EXPECT_EQ(is_skipped_name(c.name, entry.is_dir), c.skipped);
  }
}

}  // namespace
}  // namespace vorin
