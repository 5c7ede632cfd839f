// The read-ahead list and the threaded read with its progress.

#include "core/project/warm_files.hpp"

#include <gtest/gtest.h>

#include <mutex>

#include "core/files/disk_fs.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

using test::TempDir;
using test::write_file;

TEST(WarmFiles, ListAndRead) {
  TempDir dir;
  // Seven of these twelve are expected in the list. The root's notes.txt, the temporary file, the
  // hidden folder, the YAML under research and the unknown folder are left out; an extension in
  // capitals still counts.
  for (const char* rel : {"vorin.yaml", "notes.txt", "manuscript/Chapter.MD", "manuscript/a/b.yaml",
                          "manuscript/a-b.md", "manuscript/x.md.vorin-tmp", "manuscript/.hidden/h.md", "codex/places/p.md",
                          "research/r.markdown", "research/r.yaml", "other/o.yaml", ".vorin/stats/d.csv"}) {
    std::filesystem::create_directories((dir / rel).parent_path());
    write_file(dir / rel, "x");
  }
  // Left out for its size alone: its folder and extension would otherwise qualify.
  write_file(dir / "manuscript/big.md", std::string(3 * 1024 * 1024, 'x'));
  DiskFs fs;
  auto list = warm_file_list(fs, dir.path());
  std::vector<std::string> rel;
  for (const auto& p : list) rel.push_back(std::filesystem::relative(p, dir.path()).string());
  // Sorted as paths: a folder's files before a sibling whose name extends the folder's.
  EXPECT_EQ(rel, (std::vector<std::string>{".vorin/stats/d.csv", "codex/places/p.md", "manuscript/Chapter.MD",
                                           "manuscript/a/b.yaml", "manuscript/a-b.md", "research/r.markdown",
                                           "vorin.yaml"}));
  // The callback can run on several worker threads at once, so the vector needs a lock.
  std::mutex mutex;
  std::vector<std::size_t> seen;
  warm_files(fs, list, kWarmWorkers, [&](std::size_t done, std::size_t total) {
    std::lock_guard lock(mutex);
    EXPECT_EQ(total, list.size());
    seen.push_back(done);
  });
  // Calls may arrive in any order. Sorted, they must give the counts 1 to 7, none missing or
  // repeated.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::size_t>{1, 2, 3, 4, 5, 6, 7}));
  // With nothing to read, progress must not be reported at all.
  warm_files(fs, {}, kWarmWorkers, [](std::size_t, std::size_t) { ADD_FAILURE(); });
}

}  // namespace
}  // namespace vorin
