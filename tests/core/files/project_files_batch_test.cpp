// Changes to many files made together: every temporary is written before any file
// is put in place, each touched folder is flushed once after its last change, a
// file another program changed is left as it made it, and a failure part-way keeps
// the changes made before it and leaves no temporary file.

#include "core/files/project_files_batch.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>

#include "support/fault_fs.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

namespace fs = std::filesystem;
using test::FaultFs;
using test::FsOp;
using test::read_file;
using test::TempDir;
using test::write_file;

struct Batch {
  TempDir dir;
  std::shared_ptr<FaultFs> fault = std::make_shared<FaultFs>();
  ProjectFiles files = project_files_new(fault, dir.path());
  std::vector<std::string> paths = {"a/one.md", "a/two.md", "b/three.md", "b/four.md", "a/five.md"};
  std::vector<std::string> old_texts, new_texts;

  Batch() {
    for (const std::string& path : paths) {
      old_texts.push_back("old " + path + "\n");
      new_texts.push_back("new " + path + "\n");
      fs::create_directories((dir / path).parent_path());
      write_file(dir / path, old_texts.back());
    }
  }
  std::vector<FilePut> puts() const {
    std::vector<FilePut> out;
    for (std::size_t i = 0; i < paths.size(); ++i) out.push_back(FilePut{paths[i], new_texts[i], old_texts[i], true});
    return out;
  }
  bool temporary_left() const {
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
      if (entry.path().filename().string().ends_with(".vorin-tmp")) return true;
    }
    return false;
  }
};

TEST(ProjectFilesBatch, TemporariesAreAllWrittenBeforeAnyFileIsSwappedAndEachFolderIsFlushedOnceAtTheEnd) {
  Batch b;
  std::vector<bool> told;
  const auto puts = b.puts();
  ASSERT_TRUE(project_files_put_batch(b.files, puts, [&](std::size_t, bool made) { told.push_back(made); }).ok());
  EXPECT_EQ(told, std::vector<bool>(b.paths.size(), true));
  for (std::size_t i = 0; i < b.paths.size(); ++i) EXPECT_EQ(read_file(b.dir / b.paths[i]), b.new_texts[i]);
  EXPECT_FALSE(b.temporary_left());

  const auto calls = b.fault->calls();
  std::size_t last_write = 0, first_swap = calls.size(), last_swap = 0, first_sync = calls.size();
  std::map<Path, int> syncs;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].op == FsOp::WriteNew) last_write = i;
    if (calls[i].op == FsOp::Exchange) first_swap = std::min(first_swap, i), last_swap = i;
    if (calls[i].op == FsOp::SyncDir) first_sync = std::min(first_sync, i), ++syncs[calls[i].path];
  }
  EXPECT_LT(last_write, first_swap);
  EXPECT_LT(last_swap, first_sync);
  EXPECT_EQ(syncs, (std::map<Path, int>{{b.dir / "a", 1}, {b.dir / "b", 1}}));
  for (const std::string& path : b.paths) {
    EXPECT_TRUE(is_own_write(b.files.own_writes, *b.fault, b.dir / path)) << path;
  }
}

TEST(ProjectFilesBatch, AFileChangedElsewhereIsKeptAndAFailureKeepsWhatWasMade) {
  struct Case {
    std::string name;
    bool changed_elsewhere;     // the third file is saved by another program just before its swap
    bool swap_fails;            // the third swap fails
    std::vector<bool> told;     // what the batch told, in order
    bool ok;
  };
  const std::vector<Case> cases = {
      {"changed by another program", true, false, {true, true, false, true, true}, true},
      {"the third swap fails", false, true, {true, true}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Batch b;
    const Path third = b.dir / b.paths[2];
    if (c.changed_elsewhere) {
      // The swap is asked of the third file's temporary.
      const auto of_third = [](const Path& path) {
        const std::string name = path.filename().string();
        return name.starts_with("three.md.") && name.ends_with(".vorin-tmp");
      };
      b.fault->before_next_at(FsOp::Exchange, of_third, [&] { write_file(third, "theirs\n"); });
    }
    if (c.swap_fails) b.fault->fail_after(FsOp::Exchange, EIO, 2);
    std::vector<bool> told;
    const auto puts = b.puts();
    const Status done = project_files_put_batch(b.files, puts, [&](std::size_t, bool made) { told.push_back(made); });
    EXPECT_EQ(done.ok(), c.ok);
    EXPECT_EQ(told, c.told);
    for (std::size_t i = 0; i < b.paths.size(); ++i) {
      const bool made = i < told.size() && told[i];
      const std::string kept = c.changed_elsewhere && i == 2 ? "theirs\n" : b.old_texts[i];
      EXPECT_EQ(read_file(b.dir / b.paths[i]), made ? b.new_texts[i] : kept) << b.paths[i];
    }
    EXPECT_FALSE(b.temporary_left());
    // The folders of the files made are flushed even when the batch fails.
    EXPECT_FALSE(b.fault->calls_of(FsOp::SyncDir).empty());
  }
}

}  // namespace
}  // namespace vorin
