// Binder changes and new codex entries read again only the folders they touch:
// after every change of a random sequence the store must be the one a full pass
// over the folder builds, the tree it answers (built again only where the change
// touched it) the one rendered afresh from that pass, and the mention records
// those a pass over every document gives.

#include "core/project/touched_rescan.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <thread>

#include "core/editing/binder_operations.hpp"
#include "core/codex/codex_entry_operations.hpp"
#include "core/families/family_operations.hpp"
#include "core/codex/codex_refresh.hpp"
#include "core/editing/doc_operations.hpp"
#include "core/editing/doc_meta_operations.hpp"
#include "core/project/project_rescan.hpp"
#include "core/project/reconcile.hpp"
#include "core/trash/trash_operations.hpp"
#include "support/fault_fs.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

using test::TempDir;

test::FileList small_book() {
  test::FileList files = {
      {"manuscript/_folder.yaml", "id: root0001\ntitle: Manuscript\norder: [part0001, part0002]\n"},
      {"manuscript/Part 1/_folder.yaml", "id: part0001\ntitle: Part 1\norder: [doc00001, doc00002]\n"},
      {"manuscript/Part 2/_folder.yaml", "id: part0002\ntitle: Part 2\n"},
      {"manuscript/Part 2/Inner/_folder.yaml", "id: inner001\ntitle: Inner\norder: []\n"},
      {"codex/characters/anna.md", "---\nid: anna0001\ntitle: Anna\n---\n"},
  };
  for (int i = 1; i <= 8; ++i) {
    const std::string folder = i <= 3 ? "Part 1" : i <= 6 ? "Part 2" : "Part 2/Inner";
    const std::string id = "doc0000" + std::to_string(i);
    files.push_back({"manuscript/" + folder + "/scene " + std::to_string(i) + ".md",
                     "---\nid: " + id + "\ntitle: Scene " + std::to_string(i) + "\n---\nWords of scene " +
                         std::to_string(i) + (i % 2 ? " and Anna.\n" : " and more.\n")});
  }
  return files;
}

// What one change may act on, read from the store as it is.
struct Choices {
  std::vector<std::string> docs, folders, trash_tops;
};

Choices choices_of(const NodeStore& store) {
  Choices out;
  for (const auto& [id, node] : store.nodes) {
    if (node.in_trash || !node.path.starts_with("manuscript")) continue;
    (node.is_folder() ? out.folders : out.docs).push_back(id);
  }
  std::sort(out.docs.begin(), out.docs.end());
  std::sort(out.folders.begin(), out.folders.end());
  out.trash_tops = store.trash_roots;
  return out;
}

// The small book, settled past the stamps' tick (so that unchanged files are taken
// from the memo), opened through a file layer that counts its calls.
OpenProjectPtr open_small_book(const TempDir& dir, const std::shared_ptr<test::FaultFs>& fs) {
  test::write_project(dir.path(), small_book());
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  fs->pass_stamps();
  return test::open_for_test_with_fs(fs, dir.path());
}

std::size_t listings(const test::FaultFs& fs) { return fs.calls_of(test::FsOp::ListDir).size(); }

GeneratedName name_of(const std::string& given, const std::string& family) {
  GeneratedName name;
  name.display = given + " " + family;
  name.culture = "en";
  name.parts.push_back({NamePartKind::Given, given, std::nullopt, "en"});
  name.parts.push_back({NamePartKind::Family, family, std::nullopt, "en"});
  return name;
}

// A person with a parent and a sibling, or around an existing character.
FamilyPlan small_family(int step, std::optional<std::string> person) {
  const std::string family = "Fam" + std::to_string(step);
  FamilyPlan plan;
  plan.person.name = name_of("Ann", family);
  plan.person.entry = std::move(person);
  plan.members.push_back({FamilyRole::Mother, std::nullopt, name_of("Cora", family)});
  plan.members.push_back({FamilyRole::Sibling, std::nullopt, name_of("Sib", family)});
  return plan;
}

std::vector<std::string> characters_of(const NodeStore& store) {
  std::vector<std::string> ids;
  for (const auto& [id, node] : store.nodes)
    if (!node.in_trash && !node.is_folder() && node.path.starts_with("codex/characters/")) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

TEST(TouchedRescan, RandomBinderChangesLeaveTheTreeAFullPassBuilds) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TempDir dir;
    auto fs = std::make_shared<test::FaultFs>();
    auto project = open_small_book(dir, fs);
    std::mt19937 random(seed);
    auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
    std::size_t narrow_changes = 0;
    for (int step = 0; step < 40; ++step) {
      Choices can = choices_of(project_lock(*project)->store);
      const std::size_t listed_before = listings(*fs);
      std::string what;
      bool ok = true;
      std::optional<BinderTree> answered;
      auto answer = [&](Result<BinderTree> tree) {
        if (!tree.ok()) return false;
        answered = std::move(tree).value();
        return true;
      };
      switch (random() % 11) {
        case 0:
        case 1: {
          const std::string doc = pick(can.docs), to = pick(can.folders);
          what = "move " + doc + " to " + to;
          ok = answer(node_move(*project, doc, to, static_cast<std::uint32_t>(random() % 4)));
          break;
        }
        case 2: {
          NewNode request;
          request.parent = pick(can.folders);
          request.kind = random() % 4 == 0 ? NodeKind::Folder : NodeKind::Doc;
          request.title = "New " + std::to_string(step);
          what = "create in " + request.parent;
          auto created = create_binder_node(*project, request);
          ok = created.ok();
          if (ok) answered = created.value().tree;
          break;
        }
        case 3: {
          const std::string doc = pick(can.docs);
          what = "trash " + doc;
          ok = answer(node_trash(*project, doc));
          break;
        }
        case 4: {
          if (can.trash_tops.empty()) continue;
          const std::string item = pick(can.trash_tops);
          what = "restore " + item;
          ok = answer(node_restore(*project, item));
          break;
        }
        case 5: {
          if (random() % 4 == 0) {
            // The entry's new name changes which documents mention it.
            what = "rename the codex entry";
            ok = node_rename(*project, "anna0001", step % 2 ? "Anna" : "Words").ok();
            break;
          }
          const std::string doc = pick(can.docs);
          what = "rename and rename the file of " + doc;
          ok = answer(node_rename(*project, doc, "Renamed " + std::to_string(step))) &&
               answer(node_rename_file(*project, doc));
          break;
        }
        case 6: {
          // New metadata on a document or a folder: label, status, keywords, compile.
          const std::string node = random() % 2 ? pick(can.docs) : pick(can.folders);
          what = "new metadata on " + node;
          MetaPatch patch;
          patch.label = std::optional<std::string>("Label " + std::to_string(step));
          patch.status = random() % 2 ? std::optional<std::string>("Draft") : std::nullopt;
          patch.keywords = std::vector<std::string>{"k" + std::to_string(step)};
          patch.compile = std::optional<bool>(random() % 2 == 0);
          ok = doc_set_meta(*project, node, patch).ok();
          break;
        }
        case 7: {
          // A new entry of a kind, from its template (the first one writes the templates folder).
          const CodexKind kind = random() % 2 == 0 ? CodexKind::Character : CodexKind::Place;
          what = "new codex entry " + std::to_string(step);
          ok = codex_create(*project, kind, std::nullopt, "Entry " + std::to_string(step % 5), {}, std::nullopt).ok();
          break;
        }
        case 8: {
          // A small family, around a new person or an existing character.
          const std::vector<std::string> characters = characters_of(project_lock(*project)->store);
          std::optional<std::string> person;
          if (!characters.empty() && random() % 2 == 0) person = pick(characters);
          what = "family " + std::to_string(step) + (person ? " around " + *person : "");
          ok = family_create(*project, small_family(step, person)).ok();
          break;
        }
        case 9: {
          // A new body between binder changes, with or without a mention.
          const std::string doc = pick(can.docs);
          what = "write " + doc;
          const std::string hash = project_lock(*project)->store.nodes.at(doc).doc()->hash;
          ok = doc_write(*project, doc, random() % 2 ? "Anna, step " + std::to_string(step) + ".\n" : "Nobody.\n", hash)
                   .ok();
          break;
        }
        default: {
          // A folder moves with everything below it.
          const std::string folder = pick(can.folders), to = pick(can.folders);
          what = "move folder " + folder + " to " + to;
          auto moved = node_move(*project, folder, to, 0);
          ok = moved.ok() || moved.error().display().find("into itself") != std::string::npos ||
               moved.error().display().find("manuscript root") != std::string::npos;
          if (moved.ok()) answered = moved.value();
          break;
        }
      }
      SCOPED_TRACE(what);
      ASSERT_TRUE(ok);
      if (listings(*fs) - listed_before <= 3) ++narrow_changes;
      auto guard = project_lock(*project);
      EXPECT_FALSE(guard->rescan_pending);
      auto full = reconcile_tree(guard->files, std::chrono::system_clock::now(), &guard->store);
      ASSERT_TRUE(full.ok());
      ASSERT_EQ(guard->store, full.value().store);
      const BinderTree fresh = store_binder_tree(full.value().store);
      ASSERT_EQ(store_binder_tree(guard->store), fresh);
      if (answered) ASSERT_EQ(*answered, fresh);
      // The codex index is the one a refresh that looks at every document gives.
      const auto records = codex_index_of(*guard).records;
      const auto entries = codex_index_of(*guard).entries;
      EXPECT_FALSE(records.empty());
      codex_forget_changed_docs(codex_index_of(*guard));
      refresh_codex_index(*guard, false);
      EXPECT_EQ(codex_index_of(*guard).records, records);
      EXPECT_EQ(codex_index_of(*guard).entries, entries);
      EXPECT_TRUE(codex_index_of(*guard).changed_entries.empty());
    }
    // Most changes were answered without listing the whole project.
    EXPECT_GT(narrow_changes, 10u);
  }
}

// Two parts big enough that their folders are listed side by side, each on a thread
// of its own: moves between them, a new scene, a trash and a restore each leave the
// tree a full pass builds, without the full pass.
TEST(TouchedRescan, BigFoldersCheckedSideBySideLeaveTheTreeAFullPassBuilds) {
  constexpr int kScenes = 300;
  test::FileList files = {
      {"manuscript/_folder.yaml", "id: root0001\ntitle: Manuscript\norder: [part0001, part0002]\n"},
      {"manuscript/Part 1/_folder.yaml", "id: part0001\ntitle: Part 1\n"},
      {"manuscript/Part 2/_folder.yaml", "id: part0002\ntitle: Part 2\n"},
  };
  for (int i = 0; i < 2 * kScenes; ++i) {
    char id[16];
    std::snprintf(id, sizeof id, "s%07d", i);
    files.push_back({"manuscript/Part " + std::to_string(i < kScenes ? 1 : 2) + "/scene " + std::to_string(i) + ".md",
                     "---\nid: " + std::string(id) + "\ntitle: Scene " + std::to_string(i) + "\n---\nWords.\n"});
  }
  TempDir dir;
  test::write_project(dir.path(), files);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  auto fs = std::make_shared<test::FaultFs>();
  fs->pass_stamps();
  auto project = test::open_for_test_with_fs(fs, dir.path());
  for (int step = 0; step < 8; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const std::size_t listed_before = listings(*fs);
    switch (step % 4) {
      case 0:
      case 1:
        ASSERT_TRUE(node_move(*project, "s0000001", step % 2 ? "part0001" : "part0002", 5).ok());
        break;
      case 2: {
        NewNode request;
        request.parent = "part0002";
        request.title = "New " + std::to_string(step);
        ASSERT_TRUE(create_binder_node(*project, request).ok());
        break;
      }
      default:
        ASSERT_TRUE(node_trash(*project, "s0000400").ok());
        ASSERT_TRUE(node_restore(*project, "s0000400").ok());
        break;
    }
    EXPECT_LE(listings(*fs) - listed_before, step % 4 == 3 ? 6u : 3u);  // narrow passes only
    auto guard = project_lock(*project);
    auto full = reconcile_tree(guard->files, std::chrono::system_clock::now(), &guard->store);
    ASSERT_TRUE(full.ok());
    ASSERT_EQ(guard->store, full.value().store);
  }
}

// Changes behind the program, then the full pass: the tree the store kept from
// before follows every change the pass found (a new title, a removed and a new
// document, a folder's document type that its documents inherit).
TEST(TouchedRescan, AFullPassCarriesTheKeptTreeOnlyWhereNothingChanged) {
  TempDir dir;
  auto fs = std::make_shared<test::FaultFs>();
  auto project = open_small_book(dir, fs);
  (void)binder_tree(*project);
  test::write_project(dir.path(), {
      {"manuscript/Part 1/scene 1.md", "---\nid: doc00001\ntitle: Retitled\n---\nWords.\n"},
      {"manuscript/Part 1/_folder.yaml",
       "id: part0001\ntitle: Part 1\ndefault_type: chapter\norder: [doc00001, doc00002]\n"},
      {"manuscript/Part 2/scene 9.md", "---\nid: doc00009\ntitle: Scene 9\n---\nNew words here.\n"},
  });
  std::filesystem::remove(dir / "manuscript/Part 2/Inner/scene 7.md");
  auto guard = project_lock(*project);
  ASSERT_TRUE(project_rescan(*guard).has_value());
  const BinderTree fresh = store_binder_tree(NodeStore(guard->store));
  EXPECT_EQ(store_binder_tree(guard->store), fresh);
  EXPECT_EQ(find_node_by_id(fresh.manuscript, "doc00001")->title, "Retitled");
  EXPECT_EQ(find_node_by_id(fresh.manuscript, "doc00002")->doc_type, "chapter");
  EXPECT_NE(find_node_by_id(fresh.manuscript, "doc00009"), nullptr);
  EXPECT_EQ(find_node_by_id(fresh.manuscript, "doc00007"), nullptr);
}

// A document of a touched folder changed behind the program in place, its size and
// modification time put back: the change time tells, and the change reads it again,
// whether it is the first change there since opening (the stamp is the memo's) or a
// narrow pass has checked the folder before (the stamp is the one it found).
TEST(TouchedRescan, AChangeBehindTheProgramIsSeenByItsChangeTime) {
  for (const int changes_before : {0, 1, 2}) {
    SCOPED_TRACE("changes before: " + std::to_string(changes_before));
    TempDir dir;
    auto fs = std::make_shared<test::FaultFs>();
    auto project = open_small_book(dir, fs);
    for (int change = 0; change < changes_before; ++change) {
      ASSERT_TRUE(node_move(*project, "doc00002", "part0001", static_cast<std::uint32_t>(change % 2)).ok());
    }
    // Past the tick of the reads just made, so that the pass may vouch for them.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    if (changes_before > 0) ASSERT_TRUE(node_move(*project, "doc00002", "part0001", 0).ok());
    const auto scene = dir / "manuscript/Part 1/scene 3.md";
    struct stat before{};
    ASSERT_EQ(::stat(scene.c_str(), &before), 0);
    {
      std::fstream file(scene, std::ios::in | std::ios::out | std::ios::binary);
      file.seekp(static_cast<std::streamoff>(std::string("---\nid: doc00003\ntitle: Scene 3\n---\n").size()));
      file << "Sword";
    }
    const struct timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, scene.c_str(), times, 0), 0);
    struct stat after{};
    ASSERT_EQ(::stat(scene.c_str(), &after), 0);
    ASSERT_EQ(after.st_size, before.st_size);
    ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

    const std::size_t listed_before = listings(*fs);
    ASSERT_TRUE(node_move(*project, "doc00001", "part0001", 2).ok());
    EXPECT_LE(listings(*fs) - listed_before, 3u);  // the narrow pass, not the full one
    auto guard = project_lock(*project);
    EXPECT_EQ(guard->store.nodes.at("doc00003").doc()->body, "Sword of scene 3 and Anna.\n");
    if (changes_before > 0) EXPECT_TRUE(guard->rescan_memo.checked_entries.contains("manuscript/Part 1"));
  }
}

// A new entry's file changed by another program between its write and the look at
// the tree: the look reads what the file holds, not what was written.
TEST(TouchedRescan, AnEntryChangedRightAfterItsWriteIsReadAgain) {
  TempDir dir;
  auto fs = std::make_shared<test::FaultFs>();
  auto project = open_small_book(dir, fs);
  ASSERT_TRUE(codex_create(*project, CodexKind::Character, std::nullopt, "First", {}, std::nullopt).ok());
  const auto entry = dir / "codex/characters/Second.md";
  fs->before_next(test::FsOp::SyncDir, [&] {
    std::ifstream in(entry, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const auto at = text.find("title: Second");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 13, "title: Changed by another program");
    std::ofstream(entry, std::ios::binary | std::ios::trunc) << text;
  });
  auto made = codex_create(*project, CodexKind::Character, std::nullopt, "Second", {}, std::nullopt);
  ASSERT_TRUE(made.ok()) << made.error().display();
  auto guard = project_lock(*project);
  EXPECT_EQ(guard->store.nodes.at(made.value().id).meta().title, "Changed by another program");
  auto full = reconcile_tree(guard->files, std::chrono::system_clock::now(), &guard->store);
  ASSERT_TRUE(full.ok());
  EXPECT_EQ(guard->store, full.value().store);
}

}  // namespace
}  // namespace vorin
