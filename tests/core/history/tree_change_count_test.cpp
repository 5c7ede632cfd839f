// The count of files two trees differ in, against libgit2's own tree-to-tree
// comparison of the same trees.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/history/tree_change_count.hpp"
#include "support/temp_dir.hpp"

namespace vorin::test {
namespace {

struct File {
  std::string bytes;
  git_filemode_t mode = GIT_FILEMODE_BLOB;
};
using Files = std::map<std::string, File>;

// Goes through an index in memory that belongs to no repository, which is why the tree is written
// with the call that names one. Each file's bytes are stored as a blob first, since an index entry
// holds only the blob's id. The slashes in the paths become nested trees.
git_oid tree_of(git_repository* repo, const Files& files) {
  git_index* raw = nullptr;
  EXPECT_EQ(git_index_new(&raw), 0);
  GitIndex index(raw);
  for (const auto& [path, file] : files) {
    // Zeroed, so the fields not set below, such as times and sizes, hold no stray values.
    git_index_entry entry{};
    EXPECT_EQ(git_blob_create_from_buffer(&entry.id, repo, file.bytes.data(), file.bytes.size()), 0);
    entry.mode = file.mode;
    entry.path = path.c_str();
    EXPECT_EQ(git_index_add(index.get(), &entry), 0);
  }
  git_oid id;
  EXPECT_EQ(git_index_write_tree_to(&id, index.get(), repo), 0);
  return id;
}

GitTree lookup(git_repository* repo, const git_oid& id) {
  git_tree* raw = nullptr;
  EXPECT_EQ(git_tree_lookup(&raw, repo, &id), 0);
  return GitTree(raw);
}

// With null options libgit2 looks for no renames and reports a change of type as a removal and an
// addition, so a moved file makes two deltas. A null tree stands for an empty one.
std::size_t library_count(git_repository* repo, git_tree* before, git_tree* after) {
  git_diff* raw = nullptr;
  EXPECT_EQ(git_diff_tree_to_tree(&raw, repo, before, after, nullptr), 0);
  GitDiff diff(raw);
  return git_diff_num_deltas(diff.get());
}

TEST(TreeChangeCount, CountsAsTheLibrarysComparisonDoes) {
  // libgit2 must be initialised before any other of its functions is called.
  git_library_init();
  TempDir dir;
  git_repository* repo_raw = nullptr;
  // The last argument asks for a bare repository: the trees are built from memory and need no
  // working folder.
  ASSERT_EQ(git_repository_init(&repo_raw, dir.path().c_str(), 1), 0);
  // Declared before the trees looked up in it, so it is destroyed after them.
  GitRepo repo(repo_raw);

  Files book;
  for (int part = 1; part <= 3; ++part) {
    for (int scene = 1; scene <= 4; ++scene) {
      // The numbers run from 11 to 34 without repeats, so no two scenes share a blob.
      book["manuscript/Part " + std::to_string(part) + "/s" + std::to_string(scene) + ".md"] =
          File{"scene " + std::to_string(part * 10 + scene) + "\n"};
    }
  }
  book["vorin.yaml"] = File{"title: Book\n"};
  // Each change is made to a fresh copy of the book, so the cases don't build on one another.
  auto with = [&](auto change) {
    Files files = book;
    change(files);
    return files;
  };
  struct Case {
    std::string name;
    Files after;
    std::uint32_t expected;
  };
  // Files are counted, not folders: a new folder of three counts 3 and a removed one of four 4. A
  // new mode alone counts 1 if the file stays an ordinary file, but turning into a link counts 2,
  // as one file gone and one come.
  const std::vector<Case> cases = {
      {"the same tree", book, 0},
      {"one scene deep down", with([](Files& f) { f["manuscript/Part 2/s3.md"].bytes = "new\n"; }), 1},
      {"two scenes in two folders and the project file", with([](Files& f) {
         f["manuscript/Part 1/s1.md"].bytes = "new\n";
         f["manuscript/Part 3/s4.md"].bytes = "new\n";
         f["vorin.yaml"].bytes = "title: Other\n";
       }), 3},
      {"a new folder of three", with([](Files& f) {
         for (const char* name : {"a", "b", "c"}) f[std::string("research/Notes/") + name + ".md"] = File{name};
       }), 3},
      {"a folder removed", with([](Files& f) {
         for (int scene = 1; scene <= 4; ++scene) f.erase("manuscript/Part 3/s" + std::to_string(scene) + ".md");
       }), 4},
      {"made executable", with([](Files& f) { f["manuscript/Part 1/s2.md"].mode = GIT_FILEMODE_BLOB_EXECUTABLE; }), 1},
      {"a file become a link to the same text", with([](Files& f) { f["manuscript/Part 1/s2.md"].mode = GIT_FILEMODE_LINK; }), 2},
      {"a file become a folder of the same name", with([](Files& f) {
         // One file goes and two come under a folder of its name, so 1 + 2 = 3.
         f.erase("vorin.yaml");
         f["vorin.yaml/inner.md"] = File{"x"};
         f["vorin.yaml/other.md"] = File{"y"};
       }), 3},
      {"a file moved", with([](Files& f) {
         f["manuscript/Part 2/moved.md"] = f["manuscript/Part 1/s1.md"];
         f.erase("manuscript/Part 1/s1.md");
       }), 2},
  };
  const GitTree before = lookup(repo.get(), tree_of(repo.get(), book));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GitTree after = lookup(repo.get(), tree_of(repo.get(), c.after));
    const auto counted = tree_change_count(repo.get(), before.get(), after.get());
    ASSERT_TRUE(counted.ok());
    EXPECT_EQ(counted.value(), c.expected);
    // Ties the number in the table to the library's own answer, so a wrong expectation can't pass
    // unnoticed.
    EXPECT_EQ(counted.value(), library_count(repo.get(), before.get(), after.get()));
    // And the other way round.
    const auto back = tree_change_count(repo.get(), after.get(), before.get());
    ASSERT_TRUE(back.ok());
    // Swapping the trees turns every addition into a removal, so the new folder of three is also
    // tested as a folder that vanishes.
    EXPECT_EQ(back.value(), library_count(repo.get(), after.get(), before.get()));
  }
  // The first version: every file counts as added.
  const auto first = tree_change_count(repo.get(), nullptr, before.get());
  ASSERT_TRUE(first.ok());
  // Twelve scenes and vorin.yaml make 13.
  EXPECT_EQ(first.value(), book.size());
  EXPECT_EQ(first.value(), library_count(repo.get(), nullptr, before.get()));
}

}  // namespace
}  // namespace vorin::test
