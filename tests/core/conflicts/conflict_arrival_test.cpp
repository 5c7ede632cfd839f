// A save that meets a changed file keeps the disk version in the conflict store: the front end
// hears of exactly that copy, as of a copy the watcher found.

#include "core/conflicts/conflict_arrival.hpp"

#include <gtest/gtest.h>

#include "core/values/content_hash.hpp"
#include "core/editing/doc_operations.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

TEST(ConflictArrival, EachConflictingSaveReportsItsOwnCopy) {
  const std::string nfd = "Cafe\xCC\x81";  // a file name in decomposed form, as some systems write it
  test::TempDir dir;
  test::write_project(dir.path(), {{"vorin.yaml", test::minimal_project_yaml("Book")},
                                   {"manuscript/a.md", "---\nid: doca\ntitle: A\n---\nOnce.\n"},
                                   {"manuscript/" + nfd + ".md", "---\nid: docb\ntitle: B\n---\nOnce.\n"}});
  auto project = test::open_for_test(dir.path(), std::make_shared<test::FixedClock>(1700000000));
  ASSERT_TRUE(project);
  std::vector<ProjectEvent> events;
  project_set_emitter(*project, std::make_shared<const ProjectEventCallback>(
                                    [&events](ProjectEvent e) { events.push_back(std::move(e)); }));

  struct Case {
    std::string id;
    std::string file;    // the document's file below "manuscript"
    std::string theirs;  // what another program left on disk
    std::string copy;    // the conflict copy the save keeps, as the events name it
    std::size_t listed;  // conflicts listed afterwards
  };
  const std::vector<Case> cases = {
      {"doca", "a.md", "Theirs.\n", "a.doca.1700000000.theirs.md", 1},
      {"doca", "a.md", "Theirs again.\n", "a.doca.1700000000.theirs-2.md", 2},
      {"docb", nfd + ".md", "Theirs.\n", nfd + ".docb.1700000000.theirs.md", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copy);
    events.clear();
    test::write_file(dir / ("manuscript/" + c.file), "---\nid: " + c.id + "\ntitle: T\n---\n" + c.theirs);
    auto written = doc_write(*project, c.id, "Mine.\n", content_hash("Once.\n"));
    ASSERT_TRUE(written.ok());
    ASSERT_TRUE(std::holds_alternative<WriteConflict>(written.value()));

    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name(), "vorin://sync-conflict");
    EXPECT_EQ(events[1].name(), "vorin://conflict-arrival");
    const auto fresh = nlohmann::json::parse(events[0].payload);
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ(fresh[0]["id"], c.copy);
    EXPECT_EQ(fresh[0]["doc_id"], c.id);
    const auto arrival = nlohmann::json::parse(events[1].payload);
    EXPECT_EQ(arrival["fresh"], fresh);
    EXPECT_EQ(arrival["list"]["conflicts"].size(), c.listed);
  }
}

}  // namespace
}  // namespace vorin
