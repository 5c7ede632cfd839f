// Outside changes of an open project: which batches become which events, own writes staying
// silent, and the live watcher end to end with bounded waits.

#include "core/project/project_watch.hpp"

#include <gtest/gtest.h>

#include <condition_variable>
#include <thread>

#include "core/conflicts/conflict_list.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

using namespace std::chrono_literals;

// Hands lists of changed paths to handle_watch_batch on a project in a temporary directory and
// compares the names and payloads of the events it returns. These tests call the handler directly
// under the project guard, so no watcher thread or timing is involved; the last test starts the
// live watcher and gathers its events through a callback. A plain test::write_file stands for an
// edit by another program, while project_files_write_recorded leaves the record that keeps the
// program's own write silent. The projects opened here start with kDoc as manuscript/a.md, and
// later edits and conflict copies reuse its id, doca.
const char* kDoc = "---\nid: doca\ntitle: A\n---\nOnce.\n";

// Keeps order and repeats, so comparing the result also checks how many events came: an edited
// document must give the same name twice, not once.
std::vector<std::string> names_of(const std::vector<ProjectEvent>& events) {
  std::vector<std::string> names;
  for (const auto& e : events) names.emplace_back(e.name());
  return names;
}

TEST(ProjectWatch, BatchesAndTheirEvents) {
  struct Case {
    const char* name;
    test::FileList outside;         // written before the batch, as another program would
    std::vector<std::string> own;   // written by the program (recorded) before the batch
    std::vector<std::string> batch;
    std::vector<std::string> events;
  };
  const std::string change = "vorin://external-change";
  // The own writes put text on disk that differs from what the project read when it opened, so
  // their silence comes from the record and not from equal content. The unchanged project file is
  // the opposite case: nothing is written, and only the batch names vorin.yaml.
  const std::vector<Case> cases = {
      {"a new document", {{"manuscript/b.md", "---\nid: docb\n---\nNew.\n"}}, {}, {"manuscript/b.md"}, {change}},
      {"an edited document", {{"manuscript/a.md", "---\nid: doca\ntitle: A\n---\nTwice.\n"}}, {}, {"manuscript/a.md"},
       {change, change}},
      {"the program's own write", {}, {"manuscript/a.md"}, {"manuscript/a.md"}, {}},
      {"temporary, working and repository files", {{"manuscript/a.md.vorin-tmp", "x"}, {".vorin/x.json", "{}"}, {".git/HEAD", "x"}},
       {}, {"manuscript/a.md.vorin-tmp", ".vorin/x.json", ".git/HEAD"}, {}},
      {"the project file changed", {{"vorin.yaml", "id: book1\ntitle: Renamed\n"}}, {}, {"vorin.yaml"},
       {"vorin://project-reloaded"}},
      {"the project file saved unchanged", {}, {}, {"vorin.yaml"}, {}},
      {"the timeline", {{"timeline.yaml", "events: []\n"}}, {}, {"timeline.yaml"}, {"vorin://timeline-changed"}},
      {"a picture", {{"_assets/p.png", "png"}}, {}, {"_assets/p.png"}, {}},
      {"a file dropped in the research folder", {{"research/scan.pdf", "%PDF-"}}, {}, {"research/scan.pdf"},
       {"vorin://research-changed"}},
      {"a research note edited outside", {{"research/deep/n.md", "---\nid: n1\n---\nNote.\n"}}, {},
       {"research/deep/n.md"}, {"vorin://research-changed"}},
      {"the program's own write in research", {}, {"research/mine.md"}, {"research/mine.md"}, {}},
      {"collections edited outside", {{"collections.yaml", "- { id: c1, name: Red, kind: manual }\n"}}, {},
       {"collections.yaml"}, {"vorin://collections-changed"}},
      {"collections that do not read", {{"collections.yaml", "[unclosed\n"}}, {}, {"collections.yaml"},
       {"vorin://collections-changed"}},
      {"the program's own collections write", {}, {"collections.yaml"}, {"collections.yaml"}, {}},
      {"a sync-conflict copy", {{"manuscript/a.sync-conflict-20240501-101500-ABCD123.md", "---\nid: doca\n---\nTheirs.\n"}},
       {}, {"manuscript/a.sync-conflict-20240501-101500-ABCD123.md"}, {"vorin://sync-conflict", "vorin://conflict-arrival"}},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    // The .keep file makes the research folder and its deep subfolder exist before the project
    // opens.
    test::write_project(dir.path(), {{"vorin.yaml", test::minimal_project_yaml("Book")}, {"manuscript/a.md", kDoc},
                                     {"research/deep/.keep", ""}});
    auto project = test::open_for_test(dir.path());
    ASSERT_TRUE(project) << c.name;
    ProjectGuard guard = project_lock(*project);
    // Written after the project was opened, so the state loaded then is the baseline the batch is
    // compared with.
    for (const auto& [rel, text] : c.outside) test::write_file(dir / rel, text);
    for (const auto& rel : c.own) ASSERT_TRUE(project_files_write_recorded(guard->files, rel, "---\nid: doca\n---\nMine.\n").ok());
    std::vector<std::filesystem::path> paths;
    for (const auto& rel : c.batch) paths.push_back(dir / rel);
    // The whole list is compared, so a missing, extra or reordered event fails the case.
    EXPECT_EQ(names_of(handle_watch_batch(*guard, paths)), c.events) << c.name;
  }
}

TEST(ProjectWatch, CollectionsChangedCarriesTheList) {
  test::TempDir dir;
  test::write_project(dir.path(), {{"vorin.yaml", test::minimal_project_yaml("Book")}, {"manuscript/a.md", kDoc}});
  auto project = test::open_for_test(dir.path());
  ASSERT_TRUE(project);
  ProjectGuard guard = project_lock(*project);
  // The second entry is a bare number, not a collection. It is dropped while the entry before it
  // is kept.
  test::write_file(dir / "collections.yaml", "- { id: c1, name: Red, kind: manual, items: [doca] }\n- 7\n");
  auto events = handle_watch_batch(*guard, {dir / "collections.yaml"});
  ASSERT_EQ(events.size(), 1u);
  // The file gives neither colour nor query, so the payload shows the values filled in for them:
  // fuji and null.
  EXPECT_EQ(events[0].payload, R"([{"id":"c1","name":"Red","kind":"manual","color":"fuji","items":["doca"],"query":null}])");
  test::write_file(dir / "collections.yaml", "{not: a list}\n");
  events = handle_watch_batch(*guard, {dir / "collections.yaml"});
  ASSERT_EQ(events.size(), 1u);
  // A file that is not a list still raises the event, with an empty list as its payload.
  EXPECT_EQ(events[0].payload, "[]");
}

TEST(ProjectWatch, ConflictArrivalCarriesTheNewCopy) {
  test::TempDir dir;
  test::write_project(dir.path(), {{"vorin.yaml", test::minimal_project_yaml("Book")}, {"manuscript/a.md", kDoc}});
  auto project = test::open_for_test(dir.path());
  ProjectGuard guard = project_lock(*project);
  const std::string copy = "manuscript/a.sync-conflict-20240501-101500-ABCD123.md";
  test::write_file(dir / copy, "---\nid: doca\n---\nTheirs.\n");
  const auto events = handle_watch_batch(*guard, {dir / copy});
  // The order matters below: events[0] carries just the fresh conflicts, and events[1] carries
  // them again together with the full list.
  ASSERT_EQ(events.size(), 2u);
  const auto arrival = nlohmann::json::parse(events[1].payload);
  ASSERT_EQ(arrival["fresh"].size(), 1u);
  // The entry names the document the copy belongs to, not the copy's own file name.
  EXPECT_EQ(arrival["fresh"][0]["path"], "manuscript/a.md");
  EXPECT_EQ(arrival["list"]["conflicts"].size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(events[0].payload), arrival["fresh"]);
  EXPECT_FALSE(std::filesystem::exists(dir / copy));  // moved into the conflict store
  EXPECT_EQ(guard->conflict_counter, 1u);

  // Closing: no events, the counter stays.
  guard->open = false;
  // The first copy was moved away, so the same name can arrive again. With the project marked as
  // not open, the batch must leave the counter at 1.
  test::write_file(dir / copy, "again");
  EXPECT_TRUE(handle_watch_batch(*guard, {dir / copy}).empty());
  EXPECT_EQ(guard->conflict_counter, 1u);
}

TEST(ProjectWatch, PathsUnderTheResolvedRootMapBack) {
  const std::filesystem::path root = "/home/w/Book", real = "/mnt/data/Book";
  // Only the path below the resolved root is rewritten. One already under the opened root and one
  // under neither pass through unchanged, in their old positions. Nothing here needs to exist on
  // disk.
  const auto mapped = map_batch_paths({real / "manuscript/a.md", root / "vorin.yaml", "/elsewhere/x"}, root, real);
  EXPECT_EQ(mapped, (std::vector<std::filesystem::path>{root / "manuscript/a.md", root / "vorin.yaml", "/elsewhere/x"}));
}

// Events as the front end would get them, with bounded waits.
struct Collected {
  // Guards events, which the callback fills while the test thread reads it.
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<ProjectEvent> events;

  ProjectEmitter emitter() {
    // The callback holds a plain pointer to this object, so the object must outlive every copy of
    // the emitter.
    return std::make_shared<const ProjectEventCallback>([this](ProjectEvent e) {
      std::lock_guard lock(mutex);
      events.push_back(std::move(e));
      arrived.notify_all();
    });
  }
  bool wait_for(std::string_view name, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex);
    // The predicate looks through all events so far, so one that arrived before the call counts
    // too. The result is false if the name has not come by the timeout.
    return arrived.wait_for(lock, timeout, [&] {
      return std::any_of(events.begin(), events.end(), [&](const ProjectEvent& e) { return e.name() == name; });
    });
  }
  std::size_t count() {
    std::lock_guard lock(mutex);
    return events.size();
  }
};

TEST(ProjectWatch, LiveWatcherReportsOutsideEditsOnly) {
  test::TempDir dir;
  test::write_project(dir.path(), {{"vorin.yaml", test::minimal_project_yaml("Book")}, {"manuscript/a.md", kDoc}});
  // Made before the project, so it outlives the watcher that the project's end stops.
  Collected collected;
  std::shared_ptr<OpenProject> project = test::open_for_test(dir.path());
  project_start_watch(*project, collected.emitter());
  {
    // The guard ends with this block. Holding it through the sleep would keep the project locked,
    // and the silence checked afterwards would prove little.
    ProjectGuard guard = project_lock(*project);
    ASSERT_TRUE(project_files_write_recorded(guard->files, "manuscript/a.md", "---\nid: doca\n---\nMine.\n").ok());
  }
  std::this_thread::sleep_for(1500ms);  // well past the watcher's debounce
  EXPECT_EQ(collected.count(), 0u);

  test::write_file(dir / "manuscript/a.md", "---\nid: doca\n---\nTheirs.\n");
  // Ten seconds is an upper bound; the wait ends as soon as the event arrives.
  EXPECT_TRUE(collected.wait_for("vorin://external-change", 10s));
  project->alive->store(false);
}

}  // namespace
}  // namespace vorin
