// Storing files in the research folder: duplicates recognised by content with
// each same-size file hashed once, free names, and the front matter of notes.

#include <gtest/gtest.h>

#include "core/research/research_store.hpp"
#include "support/fault_fs.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin::test {
namespace {

std::size_t reads_of(const FaultFs& fs, const std::filesystem::path& path) {
  std::size_t count = 0;
  for (const auto& call : fs.calls()) {
    const bool read = call.op == FsOp::Read || call.op == FsOp::ReadCapped || call.op == FsOp::ReadRegularCapped;
    if (read && call.path == path) ++count;
  }
  return count;
}

TEST(ResearchStore, EachSameSizeFileIsHashedOnce) {
  TempDir dir;
  write_project(dir.path(), {{"research/a.pdf", "%PDF-aaaa"}, {"research/other.pdf", "%PDF-longer file"}});
  auto fs = std::make_shared<FaultFs>();
  auto project = open_for_test_with_fs(fs, dir.path());
  ProjectGuard state = project_lock(*project);
  const auto a = dir.path() / "research/a.pdf";

  // Same size, other bytes: stored under the next free name; a.pdf read once.
  auto second = research_store_file(*state, "a.pdf", "%PDF-bbbb", std::nullopt);
  ASSERT_TRUE(second.ok()) << second.error().display();
  EXPECT_EQ(second.value(), "research/a-2.pdf");
  EXPECT_EQ(reads_of(*fs, a), 1u);
  // A third of that size: a.pdf's hash comes from the cache, a-2.pdf is read once.
  auto third = research_store_file(*state, "c.pdf", "%PDF-cccc", std::nullopt);
  ASSERT_TRUE(third.ok());
  EXPECT_EQ(third.value(), "research/c.pdf");
  EXPECT_EQ(reads_of(*fs, a), 1u);
  EXPECT_EQ(reads_of(*fs, dir.path() / "research/a-2.pdf"), 1u);
  // The same bytes again: the existing file, nothing written; the other size never read.
  EXPECT_EQ(research_store_file(*state, "copy.pdf", "%PDF-aaaa", std::nullopt).value(), "research/a.pdf");
  EXPECT_EQ(reads_of(*fs, a), 1u);
  EXPECT_EQ(reads_of(*fs, dir.path() / "research/other.pdf"), 0u);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "research/copy.pdf"));
  // A changed file is hashed anew.
  write_file(a, "%PDF-dddd");
  std::filesystem::last_write_time(a, std::filesystem::last_write_time(a) + std::chrono::seconds(5));
  EXPECT_EQ(research_store_file(*state, "d.pdf", "%PDF-dddd", std::nullopt).value(), "research/a.pdf");
  EXPECT_EQ(reads_of(*fs, a), 2u);
}

TEST(ResearchStore, NamesOfStoredFiles) {
  TempDir dir;
  write_project(dir.path(), {});
  auto project = open_for_test(dir.path());
  ProjectGuard state = project_lock(*project);
  struct Case {
    std::string name, bytes, path;
  };
  const std::vector<Case> cases = {
      {"Report.PDF", "%PDF-1", "research/Report.pdf"},  // the folder made on the way
      {"README", "plain", "research/README"},           // no extension: the stem alone
      {"???.pdf", "%PDF-2", "research/file.pdf"},
      {"notes.", "dot", "research/notes"},
  };
  for (const Case& c : cases) {
    auto path = research_store_file(*state, c.name, c.bytes, std::nullopt);
    ASSERT_TRUE(path.ok()) << c.name << ": " << path.error().display();
    EXPECT_EQ(path.value(), c.path) << c.name;
    EXPECT_EQ(read_file(dir.path() / c.path), c.bytes);
  }
}

TEST(ResearchStore, NotesGetAFrontMatterWithAnUnusedId) {
  TempDir dir;
  write_project(dir.path(), {{"manuscript/a.md", "---\nid: taken1\ntitle: A\n---\nA.\n"}});
  auto project = open_for_test(dir.path());
  ProjectGuard state = project_lock(*project);
  struct Case {
    std::string what, name, text;
    std::string starts;  // the stored text starts so ("{id}" a fresh id), then holds `rest`
    std::string rest;
  };
  const std::vector<Case> cases = {
      {"no front matter", "Meeting notes.txt", "Said hello.\n", "---\nid: {id}\ntitle: Meeting notes\n---\n",
       "Said hello.\n"},
      {"a free id: unchanged", "free.md", "---\nid: mine_1\ntitle: Mine\n---\nBody\n", "", ""},
      {"a used id: a new one", "used.md", "---\nid: taken1\ntitle: Used\nsource: x\n---\nBody\n", "---\nid: {id}\n",
       "Body\n"},
      {"an unsafe id: a new one", "bad.md", "---\nid: \"no good\"\ntitle: Bad\n---\nBody\n", "---\nid: {id}\n",
       "Body\n"},
      {"no id line: one added", "noid.md", "---\ntitle: No id\n---\nBody\n", "---\nid: {id}\ntitle: No id\n---\n",
       "Body\n"},
      {"a front matter that does not read", "broken.md", "---\ntitle: [unclosed\n---\nBody\n",
       "---\nid: {id}\ntitle: broken\n---\n", "---\ntitle: [unclosed\n---\nBody\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto path = research_store_file(*state, c.name, c.text, c.text);
    ASSERT_TRUE(path.ok()) << path.error().display();
    const std::string stored = read_file(dir.path() / path.value());
    if (c.starts.empty()) {
      EXPECT_EQ(stored, c.text);
      continue;
    }
    const std::size_t at = c.starts.find("{id}");
    ASSERT_GT(stored.size(), at + 8);
    const std::string id = stored.substr(at, 8);
    EXPECT_NE(id, "taken1");
    std::string starts = c.starts;
    starts.replace(at, 4, id);
    EXPECT_EQ(stored.substr(0, starts.size()), starts) << stored;
    EXPECT_TRUE(stored.ends_with(c.rest)) << stored;
  }
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "research/Meeting notes.md"));
}

}  // namespace
}  // namespace vorin::test
