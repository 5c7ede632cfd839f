// Creating and opening projects: the layout written, the snapshot answered,
// the refusals, the synced-folder flag and the statistics written on close.

#include "core/project/open_project.hpp"

#include <gtest/gtest.h>

#include "core/stats/project_flush.hpp"
#include "core/project/project_layout.hpp"
#include "core/project/project_rescan.hpp"
#include "core/stats/stats_log_file.hpp"
#include "core/files/disk_fs.hpp"
#include "core/stats/stats_state.hpp"
#include "platform/json/json_io.hpp"
#include "support/fault_fs.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;
using test::write_project;

// The map is copied into the lookup, so the lookup can outlive the caller's map. A name not in it
// reads as unset, so env_of({}) hides the machine's own OneDrive variables from the test.
EnvLookup env_of(std::map<std::string, std::string> values) {
  return [values](std::string_view name) -> std::optional<std::string> {
    auto it = values.find(std::string(name));
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

// The tree is compared as a whole, so a stray or leftover file fails the test. The title is
// trimmed on the way in, from "  My Book  " to "My Book".
TEST(ProjectCreate, WritesExactlyTheNewLayout) {
  TempDir dir;
  auto made = project_create_with_fs(make_disk_fs(), dir.path(), "  My Book  ", {env_of({})});
  ASSERT_TRUE(made.ok()) << made.error().display();
  EXPECT_EQ(test::list_tree(dir.path()),
            (std::vector<std::string>{".gitattributes", ".gitignore", ".vorin/", "manuscript/",
                                      "manuscript/_folder.yaml", "trash/", "vorin.yaml"}));
  EXPECT_EQ(read_file(dir / ".gitignore"),
            ".vorin/local/\n.vorin/cache/\n.vorin/conflicts/\n.vorin/recovery/\n*.vorin-tmp\n*.sync-conflict-*\n"
            "*conflicted copy*\n");
  EXPECT_EQ(read_file(dir / ".gitattributes"),
            "* text=auto eol=lf\n*.pdf binary\n*.png binary\n*.jpg binary\n*.jpeg binary\n*.gif binary\n"
            "*.webp binary\n*.heic binary\n*.docx binary\n*.epub binary\n*.zip binary\n");
  ProjectSnapshot snapshot = project_snapshot(*made.value());
  EXPECT_EQ(snapshot.project.title, "My Book");
  EXPECT_EQ(snapshot.project.lang, "en");
  EXPECT_EQ(snapshot.tree.manuscript.title, "Manuscript");
  EXPECT_NE(snapshot.tree.manuscript.id, snapshot.project.id);
  EXPECT_TRUE(snapshot.tree.manuscript.children.empty());
  EXPECT_TRUE(snapshot.tree.trash.empty());
  // The id in the folder file is the one the snapshot answers, so a later open finds the same
  // manuscript root.
  EXPECT_EQ(read_file(dir / "manuscript/_folder.yaml"),
            "id: " + snapshot.tree.manuscript.id + "\ntitle: Manuscript\norder: []\n");
  ASSERT_EQ(snapshot.project.labels.size(), 3u);
  EXPECT_EQ(snapshot.project.labels[1].color, Ink::Kuchiba);
}

TEST(ProjectCreate, Refusals) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> setup;
    std::string title;
    ErrorKind kind;
  };
  const std::vector<Case> cases = {
      {"blank title", [](const auto&) {}, "   ", ErrorKind::Invalid},
      {"hidden file inside", [](const auto& p) { write_file(p / ".keep", ""); }, "T", ErrorKind::AlreadyExists},
      {"a file there", [](const auto& p) { write_file(p, "x"); }, "T", ErrorKind::AlreadyExists},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    auto target = dir / "book";
    // An existing empty folder is no obstacle, as the test above shows, so in the blank title case
    // the title alone is the reason for the refusal.
    std::filesystem::create_directories(target);
    // This case needs a plain file at the target path, so the folder has to go first.
    if (std::string(c.name) == "a file there") std::filesystem::remove(target);
    c.setup(target);
    // Taken after the setup, so the comparison at the end shows that a refusal neither adds nor
    // removes anything.
    auto before = test::list_tree(dir.path());
    auto made = project_create_with_fs(make_disk_fs(), target, c.title, {env_of({})});
    ASSERT_FALSE(made.ok());
    EXPECT_EQ(made.error().kind(), c.kind);
    EXPECT_EQ(test::list_tree(dir.path()), before);
  }
}

// A project inside another (its manuscript would show the new one as a chapter) and
// a relative path (kept relative in the recent list) are refused, and nothing is made.
TEST(ProjectCreate, RefusedInsideAnotherProjectOrAtARelativePath) {
  TempDir dir;
  std::filesystem::create_directories(dir / "outer/manuscript");
  write_file(dir / "outer/vorin.yaml", "id: outer1\ntitle: Outer\n");
  // As written, the path manuscript-link/Inner passes no vorin.yaml inside the temp dir; the outer
  // project is found only once the link is resolved.
  std::filesystem::create_symlink(dir / "outer/manuscript", dir / "manuscript-link");
  const std::vector<std::pair<std::string, Path>> cases = {
      {"in the manuscript", dir / "outer/manuscript/Inner"},
      {"deeper, missing folders", dir / "outer/manuscript/a/b/Inner"},
      {"in the project folder", dir / "outer/Inner"},
      {"through a link", dir / "manuscript-link/Inner"},
      {"relative", Path("relative/Inner")},
  };
  for (const auto& [what, target] : cases) {
    SCOPED_TRACE(what);
    const auto before = test::list_tree(dir.path());
    auto made = project_create_with_fs(make_disk_fs(), target, "Inner", {env_of({})});
    ASSERT_FALSE(made.ok());
    EXPECT_EQ(made.error().kind(), ErrorKind::Invalid);
    EXPECT_EQ(test::list_tree(dir.path()), before);
  }
  // A relative target would land in the working directory, outside the tree compared above, so it
  // is looked for separately.
  EXPECT_FALSE(std::filesystem::exists("relative"));
}

TEST(ProjectCreate, MissingParentsAreMadeAndFlushed) {
  TempDir dir;
  auto fs = std::make_shared<test::FaultFs>();
  auto made = project_create_with_fs(fs, dir / "a/b/book", "T", {env_of({})});
  ASSERT_TRUE(made.ok()) << made.error().display();
  std::vector<Path> flushed;
  for (const auto& call : fs->calls_of(test::FsOp::SyncDir)) flushed.push_back(call.path);
  // The new ancestors, nearest first, up to the first that held something before.
  ASSERT_GE(flushed.size(), 3u);
  // Each folder is synced for the entry just made in it: a/b for book, a for b, and the temp dir
  // for a. Without that a crash could lose the new path. Other syncs may follow, so only the first
  // three are fixed.
  EXPECT_EQ(flushed[0], dir / "a/b");
  EXPECT_EQ(flushed[1], dir / "a");
  EXPECT_EQ(flushed[2], dir.path());
}

// Covers values that are filled in or derived. The blank title falls back to the folder's name,
// format and lang become 1 and en, and the bare label gets an ink but no name. "One two." counts 2
// words and 7 characters, the space left out, and the manuscript folder carries the same counts
// even though doc1 has compile set to false. doc1 is also listed as a child although `order` is
// empty.
TEST(ProjectOpen, SnapshotInItsJsonForm) {
  TempDir dir;
  write_project(dir.path(),
                {{"vorin.yaml", "id: book1\ntitle: \"  \"\nlabels: [chapter]\nstatuses: [{id: x, color: shu}]\n"
                                "targets: {project: 80000, session: 500, unit: words}\nlogline: A tale\n"},
                 {"manuscript/_folder.yaml", "id: root1\ntitle: Manuscript\norder: []\n"},
                 {"manuscript/a.md", "---\nid: doc1\ntitle: Opening\nstatus: x\ncompile: false\ntype: scene\n---\nOne two.\n"}});
  auto project = test::open_for_test(dir.path());
  ASSERT_TRUE(project);
  ProjectSnapshot snapshot = project_snapshot(*project);
  std::string json = to_json_string(snapshot);
  const std::string root = dir.path().string();
  const std::string name = dir.path().filename().string();
  // The instance changes from one open to the next, so it is taken from the snapshot; the binding
  // and the key order are what this pins.
  EXPECT_EQ(json.substr(0, json.find(",\"project\"")), "{\"open\":{\"instance\":\"" +
                                                           snapshot.open->instance + "\",\"binding\":\"unknown\"}");
  std::string project_json = to_json_string(snapshot.project);
  EXPECT_EQ(project_json.substr(0, project_json.find(",\"fields\"")),
            "{\"id\":\"book1\",\"title\":\"" + name + "\",\"format\":1,\"root\":\"" + root +
                "\",\"lang\":\"en\",\"targets\":{\"project\":80000,\"session\":500,\"unit\":\"words\"},"
                "\"labels\":[{\"id\":\"chapter\",\"name\":null,\"color\":\"kuchiba\"}],"
                "\"statuses\":[{\"id\":\"x\",\"name\":null,\"color\":\"shu\"}]");
  EXPECT_NE(project_json.find("\"logline\":\"A tale\",\"synopsis\":null"), std::string::npos);
  EXPECT_NE(project_json.find("\"codex_kinds\":[]}"), std::string::npos);
  EXPECT_EQ(to_json_string(snapshot.tree),
            "{\"manuscript\":{\"id\":\"root1\",\"kind\":\"folder\",\"title\":\"Manuscript\",\"path\":\"manuscript\","
            "\"label\":null,\"status\":null,\"trashed_from\":null,\"counts\":{\"words\":2,\"chars\":7},"
            "\"synopsis\":null,\"keywords\":[],\"meta\":{},\"doc_type\":null,\"compile\":true,\"children\":["
            "{\"id\":\"doc1\",\"kind\":\"doc\",\"title\":\"Opening\",\"path\":\"manuscript/a.md\",\"label\":null,"
            "\"status\":\"x\",\"trashed_from\":null,\"counts\":{\"words\":2,\"chars\":7},\"synopsis\":null,"
            "\"keywords\":[],\"meta\":{},\"doc_type\":\"scene\",\"compile\":false,\"children\":[]}]},\"trash\":[]}");
}

// Documents that do not read are named in the snapshot, with why, and their files
// stay as they were; a rescan after they are mended takes them in and drops the names.
TEST(ProjectOpen, TheSnapshotNamesTheDocumentsThatDoNotRead) {
  TempDir dir;
  const std::string open_ended = "---\nid: ann1\ntitle: Ann\n";
  const std::string broken = "---\nid: doc2\ntitle: [\n---\nBody\n";
  write_project(dir.path(), {{"manuscript/_folder.yaml", "id: root1\ntitle: Manuscript\norder: []\n"},
                             {"manuscript/b.md", broken},
                             {"codex/characters/Ann.md", open_ended}});
  auto project = test::open_for_test(dir.path());
  ASSERT_TRUE(project);
  ProjectSnapshot snapshot = project_snapshot(*project);
  ASSERT_EQ(snapshot.unreadable.size(), 2u);
  // The manuscript's entry comes first, although the codex path would sort before it by name.
  EXPECT_EQ(snapshot.unreadable[0].path, "manuscript/b.md");
  EXPECT_EQ(snapshot.unreadable[1].path, "codex/characters/Ann.md");
  EXPECT_NE(snapshot.unreadable[1].reason.find("the front matter is never closed"), std::string::npos);
  const std::string json = to_json_string(snapshot);
  EXPECT_NE(json.find(",\"unreadable\":[{\"path\":\"manuscript/b.md\",\"reason\":"), std::string::npos) << json;
  // Opening must not rewrite a file it could not read, or the writer's text could be lost.
  EXPECT_EQ(read_file(dir / "codex/characters/Ann.md"), open_ended);
  EXPECT_EQ(read_file(dir / "manuscript/b.md"), broken);

  write_file(dir / "codex/characters/Ann.md", open_ended + "---\nShe sails.\n");
  write_file(dir / "manuscript/b.md", "---\nid: doc2\n---\nBody\n");
  {
    // The block ends the guard before project_snapshot is given the project again.
    ProjectGuard state = project_lock(*project);
    ASSERT_TRUE(project_rescan(*state));
    EXPECT_TRUE(state->store.nodes.contains("ann1"));
    EXPECT_TRUE(state->store.nodes.contains("doc2"));
  }
  EXPECT_TRUE(project_snapshot(*project).unreadable.empty());
  // An empty list leaves the key out of the JSON instead of writing [].
  EXPECT_EQ(to_json_string(project_snapshot(*project)).find("unreadable"), std::string::npos);
}

TEST(ProjectOpen, RefusalsAndInstances) {
  TempDir dir;
  auto missing = project_open(dir.path());
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().kind(), ErrorKind::NotAProject);
  EXPECT_EQ(missing.error().path(), dir.path().string());

  // An empty id counts as missing. The project file is there, so the kind is Format and not
  // NotAProject.
  write_project(dir.path(), {{"vorin.yaml", "id: \"\"\ntitle: T\n"}});
  auto no_id = project_open(dir.path());
  ASSERT_FALSE(no_id.ok());
  EXPECT_EQ(no_id.error().kind(), ErrorKind::Format);
  EXPECT_EQ(no_id.error().message(), "missing `id`");

  write_file(dir / "vorin.yaml", test::minimal_project_yaml());
  // The same folder can be open twice at once, and the two get neighbouring instance numbers. The
  // refused opens came before `first`, so they do not affect the difference.
  auto first = test::open_for_test(dir.path());
  auto second = test::open_for_test(dir.path());
  EXPECT_EQ(std::stoull(project_snapshot(*second).open->instance),
            std::stoull(project_snapshot(*first).open->instance) + 1);
}

// The project sits in cloud/book, so a variable naming cloud flags it, with outer spaces and a
// closing slash tolerated. A different folder does not match, and neither does the relative
// `cloud` or the bare `/`, though the latter lies above every absolute path.
TEST(ProjectOpen, SyncedFolderFlagFollowsOneDriveVariables) {
  TempDir dir;
  const std::string base = dir.path().string();
  write_project(dir / "cloud/book", {});
  struct Case {
    std::map<std::string, std::string> env;
    bool synced;
  };
  const std::vector<Case> cases = {
      {{}, false},
      {{{"OneDrive", base + "/cloud"}}, true},
      {{{"OneDriveCommercial", "  " + base + "/cloud/  "}}, true},
      {{{"OneDriveConsumer", base + "/elsewhere"}}, false},
      {{{"OneDrive", "/"}}, false},
      {{{"OneDrive", "cloud"}}, false},
  };
  for (const auto& c : cases) {
    auto opened = project_open_with_fs(make_disk_fs(), dir / "cloud/book", {env_of(c.env)});
    ASSERT_TRUE(opened.ok());
    EXPECT_EQ(project_lock(*opened.value())->files.in_synced_folder, c.synced);
  }
  // The answer has its outer spaces trimmed but keeps the slash at the end.
  EXPECT_EQ(detect_sync_root(base + "/cloud/book", env_of({{"OneDrive", "  " + base + "/cloud/ "}})),
            base + "/cloud/");
}

TEST(ProjectOpen, ReloadOfTheProjectFileTellsWhetherItChanged) {
  TempDir dir;
  write_project(dir.path(), {});
  auto project = test::open_for_test(dir.path());
  auto guard = project_lock(*project);
  // Nothing on disk has changed since the open, so the answer is false, not an error.
  EXPECT_FALSE(project_reload_config(*guard).value());
  write_file(dir / "vorin.yaml", "id: book1\ntitle: Renamed\n");
  EXPECT_TRUE(project_reload_config(*guard).value());
  EXPECT_EQ(guard->config.title, "Renamed");
  // The list is not closed, so the YAML does not parse. The reload fails and the config read
  // before it stays in force.
  write_file(dir / "vorin.yaml", "id: [\n");
  EXPECT_FALSE(project_reload_config(*guard).ok());
  EXPECT_EQ(guard->config.title, "Renamed");
}

// Both changes hit doc1 in the same minute and become one row. The calls give words first and the
// file gives characters first: 30 - 4 = 26 characters, 5 - 1 = 4 words. 1'700'000'030 is 22:13:50
// UTC, or 05:13:50 the next day at +07:00, and the seconds are dropped in the row.
TEST(ProjectClose, PendingRowsWrittenWithHeader) {
  TempDir dir;
  write_project(dir.path(), {});
  auto clock = std::make_shared<test::FixedClock>(1'700'000'030, 7 * 3600);
  auto project = test::open_for_test(dir.path(), clock);
  project_set_device(*project, "desk-ab12");
  {
    auto guard = project_lock(*project);
    (void)stats_record_change(stats_of(*guard), "doc1", 5, 30, clock->now_local());
    (void)stats_record_change(stats_of(*guard), "doc1", -1, -4, clock->now_local());
  }
  // The guard's block has ended by now, so the lock is free when the handle closes.
  close_project_handle(std::move(project));
  EXPECT_EQ(read_file(dir / ".vorin/stats/desk-ab12.csv"),
            "ts,doc_id,delta_chars,delta_words\n2023-11-15T05:13:00+07:00,doc1,26,4\n");
}

TEST(ProjectClose, BusyLogRetriedThenLost) {
  TempDir dir;
  write_project(dir.path(), {});
  auto fs = std::make_shared<test::FaultFs>();
  ProjectLoadOptions options;
  options.clock = std::make_shared<test::FixedClock>(1'700'000'000);
  auto opened = project_open_with_fs(fs, dir.path(), {env_of({})}, options);
  ASSERT_TRUE(opened.ok());
  auto project = std::move(opened).value();
  project_set_device(*project, "desk-ab12");
  {
    auto guard = project_lock(*project);
    (void)stats_record_change(stats_of(*guard), "doc1", 1, 1, guard->clock->now_local());
  }
  // Opening also reads through this fs, so the count is taken here to leave those reads out.
  std::size_t reads_before = fs->calls_of(test::FsOp::Read).size();
  // Five failures are set up and five reads are counted, so the close gives up after its fifth
  // try; a sixth read would no longer have failed.
  fs->fail(test::FsOp::Read, EIO, 5);
  testing::internal::CaptureStderr();
  close_project_handle(std::move(project));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(fs->calls_of(test::FsOp::Read).size() - reads_before, 5u);
  // The pending row is then given up and reported on stderr, and no log file is created.
  EXPECT_NE(log.find("[vorin] 1 stats rows lost on close"), std::string::npos) << log;
  EXPECT_FALSE(std::filesystem::exists(dir / ".vorin/stats/desk-ab12.csv"));
}

// The limit is 256 * 1024 = 262144 bytes, checked against the size before the new row: a file of
// 262144 rotates, while one of 262143 takes the row and grows past the limit. The rotated name
// carries the minute, 22:13 UTC for this clock, and gets -2 when that name is taken.
TEST(ProjectFlush, RotationAtTheSizeLimit) {
  struct Case {
    std::uint64_t size;
    std::vector<std::string> rotated;  // existing rotated names before the write
    std::string expected_rotated;      // empty: no rotation
  };
  const std::vector<Case> cases = {
      {262144, {}, "desk.20231114-2213.csv"},
      {262143, {}, ""},
      {262144, {"desk.20231114-2213.csv"}, "desk.20231114-2213-2.csv"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    TempDir dir;
    // The two line breaks account for the 2, so header, filler and breaks add up to exactly
    // c.size.
    write_project(dir.path(), {{".vorin/stats/desk.csv", std::string(kStatsHeader) + "\n" +
                                                             std::string(c.size - kStatsHeader.size() - 2, 'x') + "\n"}});
    for (const auto& name : c.rotated) write_file(dir / ".vorin/stats" / name, "old");
    auto project = test::open_for_test(dir.path(), std::make_shared<test::FixedClock>(1'700'000'000));
    project_set_device(*project, "desk");
    auto guard = project_lock(*project);
    StatsRow row{"doc1", DateTime{1'700'000'000 - 20, 0, 0}, 1, 2};
    // An empty result means the rows were written.
    EXPECT_FALSE(write_stats_rows(*guard, {row}).has_value());
    std::string current = read_file(dir / ".vorin/stats/desk.csv");
    if (c.expected_rotated.empty()) {
      // Without rotation the file grows by exactly the new row, so the header is not repeated.
      EXPECT_EQ(current.size(), c.size + stats_row_line(row).size());
    } else {
      // The old log is set aside at its full size, and the new one starts with its own header
      // before the row.
      EXPECT_EQ(read_file(dir / ".vorin/stats" / c.expected_rotated).size(), c.size);
      EXPECT_EQ(current, std::string(kStatsHeader) + "\n" + stats_row_line(row));
    }
  }
}

}  // namespace
}  // namespace vorin
