// The record of ids the binder holds for files that do not carry them yet: what a
// record on disk gives, however it is shaped, and how a record is kept.

#include "core/project/pending_ids.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/disk_fs.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

namespace fs = std::filesystem;

TEST(PendingIds, ARecordGivesOnlyWellFormedEntries) {
  const PendingId copy{"manuscript/a.md", "newid01", std::string("keeper")};
  const PendingId bare{"manuscript/b.md", "newid02", std::nullopt};
  using Read = std::optional<std::vector<PendingId>>;
  struct Case {
    const char* what;
    const char* text;  // none: no record
    Read read;         // none: a record that does not read
  };
  const std::vector<Case> cases = {
      {"no record", nullptr, std::vector<PendingId>{}},
      {"not JSON", "{\"ids\": [", std::nullopt},
      {"no list", R"({"paths":[]})", std::nullopt},
      {"a list at the top", R"([{"path":"manuscript/a.md","id":"newid01"}])", std::nullopt},
      {"entries of the wrong shape",
       R"({"ids":[7,{"path":"manuscript/a.md"},{"id":"newid01"},{"path":3,"id":"newid01"},{"path":"manuscript/a.md","id":["x"]}]})",
       std::vector<PendingId>{}},
      {"an id that is no id", R"({"ids":[{"path":"manuscript/a.md","id":"../x"}]})", std::vector<PendingId>{}},
      {"a claim that is no id is none",
       R"({"ids":[{"path":"manuscript/b.md","id":"newid02","claim":"a b"}]})", std::vector<PendingId>{bare}},
      {"a good record",
       R"({"ids":[{"path":"manuscript/a.md","id":"newid01","claim":"keeper"},{"path":"manuscript/b.md","id":"newid02","claim":null}]})",
       std::vector<PendingId>{copy, bare}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    ProjectFiles files = project_files_new(make_disk_fs(), dir.path());
    if (c.text) {
      fs::create_directories(dir / ".vorin/local");
      test::write_file(dir / kPendingIdsFile, c.text);
    }
    EXPECT_EQ(read_pending_ids(files), c.read);
    if (c.text) {
      EXPECT_EQ(test::read_file(dir / kPendingIdsFile), c.text);  // reading leaves it as it is
      // With nothing to keep, the next store removes a record that holds ids or does not read.
      store_pending_ids(files, {}, c.read);
      EXPECT_EQ(fs::exists(dir / kPendingIdsFile), c.read && c.read->empty());
    }
  }
}

TEST(PendingIds, ARecordIsWrittenWhenItChangesAndGoesWhenEmpty) {
  test::TempDir dir;
  ProjectFiles files = project_files_new(make_disk_fs(), dir.path());
  const std::vector<PendingId> ids = {{"manuscript/a.md", "newid01", std::string("keeper")},
                                      {"manuscript/b.md", "newid02", std::nullopt}};
  store_pending_ids(files, {}, {});
  EXPECT_FALSE(fs::exists(dir / kPendingIdsFile));
  store_pending_ids(files, ids, {});
  EXPECT_EQ(read_pending_ids(files), ids);
  // The same ids as stored: not written again.
  test::write_file(dir / kPendingIdsFile, "as it was");
  store_pending_ids(files, ids, ids);
  EXPECT_EQ(test::read_file(dir / kPendingIdsFile), "as it was");
  store_pending_ids(files, {}, ids);
  EXPECT_FALSE(fs::exists(dir / kPendingIdsFile));
  EXPECT_TRUE(test::temp_files_in(dir / ".vorin/local").empty());
}

}  // namespace
}  // namespace vorin
