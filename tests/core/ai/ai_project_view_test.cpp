// The assistant's snapshot of an open project: scenes in binder order with the
// entries they mention, the codex entries as prompts show them, the manuscript's
// folders and every id the project knows.

#include "core/ai/ai_project_view.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/ai/view_folder_walk.hpp"
#include "core/codex/codex_index_operations.hpp"
#include "core/files/disk_fs.hpp"
#include "core/files/read_within_cap.hpp"
#include "core/values/value_to_one_line.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

// Each folder's order list decides the sequence, not the file names: Part sits between a.md and
// c.md, so the scenes run a1, b1, gone1, c1. Anna is also named in the trash, which the mention
// tests rely on to show that trashed text is left out.
const test::FileList kNestedBook = {
    {"manuscript/_folder.yaml", "id: ms\ntitle: Manuscript\norder: [a1, p1, c1]\n"},
    {"manuscript/a.md", "---\nid: a1\ntitle: A\n---\nAnna and Anna again, then Annie.\n"},
    {"manuscript/Part/_folder.yaml", "id: p1\ntitle: Part\nsynopsis: The middle.\norder: [b1, q1]\n"},
    {"manuscript/Part/b.md", "---\nid: b1\ntitle: B\nsynopsis: Bee.\n---\nOsaka, then Anna.\n"},
    {"manuscript/Part/Inner/_folder.yaml", "id: q1\ntitle: Inner\norder: [gone1]\n"},
    {"manuscript/Part/Inner/gone.md", "---\nid: gone1\ntitle: Gone\n---\ntext\n"},
    {"manuscript/c.md", "---\nid: c1\ntitle: C\n---\nNobody here.\n"},
    {"trash/Old/_folder.yaml", "id: old1\ntitle: Old\ntrashed_from: ms\norder: [t1]\n"},
    {"trash/Old/t.md", "---\nid: t1\ntitle: T\n---\nAnna in the trash.\n"},
    {"codex/characters/anna.md",
     "---\nid: anna1\ntitle: Anna\naliases:\n  - Annie\n  - text: Nan\n    disabled: true\nsummary: The lead.\n"
     "meta:\n  eyes: \"  grey \"\n  empty: \"   \"\n  tags: [a  b, null, [c, 2]]\n  age: 2.5\n---\nShe is tall.\n"},
    {"codex/places/osaka.md", "---\nid: osaka1\ntitle: Osaka\n---\n"},
};

// Keeps the opened project between builds, so a test can change files on disk and build a second
// view from the same project_. That separates what the view takes from the open project from what
// it reads afresh.
class AiProjectViewTest : public ::testing::Test {
 protected:
  // Returns the view of the untouched files. It checks with EXPECT because gtest's fatal ASSERT
  // macros need a function that returns void.
  AiProjectView build(const test::FileList& files) {
    test::write_project(dir_.path(), files);
    project_ = test::open_for_test(dir_.path());
    EXPECT_TRUE(project_);
    auto view = build_ai_project_view(*project_, *fs_);
    EXPECT_TRUE(view.ok()) << view.error().display();
    return std::move(view).value();
  }

  // Declared first and so destroyed last: the directory is still there when project_ is released.
  test::TempDir dir_;
  std::shared_ptr<ProjectFs> fs_ = std::make_shared<DiskFs>();
  OpenProjectPtr project_;
};

TEST_F(AiProjectViewTest, ScenesFoldersAndKnownIds) {
  const AiProjectView view = build(kNestedBook);
  // A document missing on disk when the view is built is no scene but stays known.
  std::filesystem::remove(dir_.path() / "manuscript/Part/Inner/gone.md");
  // Bytes that are no UTF-8, written after the project read the file, are replaced.
  test::write_project(dir_.path(), {{"vorin.yaml", test::minimal_project_yaml()},
                                    {"manuscript/c.md", "---\nid: c1\ntitle: C\n---\nNobody \xFF here.\n"}});
  // project_ was not reopened, so it still lists gone1 and the old c.md, while the scene text
  // comes from the disk as it is now.
  const AiProjectView later = build_ai_project_view(*project_, *fs_).value();

  std::vector<std::string> scene_ids;
  for (const auto& scene : later.scenes) scene_ids.push_back(scene.id);
  EXPECT_EQ(scene_ids, (std::vector<std::string>{"a1", "b1", "c1"}));
  // The first view was built before the removal and keeps all four scenes; a view does not follow
  // later changes on disk.
  EXPECT_EQ(view.scenes.size(), 4u);
  EXPECT_TRUE(later.known_ids.count("gone1"));
  // Known ids take in folders, documents, codex entries and the trash, a wider set than the scenes
  // and folders of the view.
  for (const char* id : {"ms", "a1", "p1", "b1", "q1", "c1", "old1", "t1", "anna1", "osaka1"}) {
    EXPECT_TRUE(later.known_ids.count(id)) << id;
  }

  std::vector<std::string> folder_ids;
  for (const auto& folder : later.folders) folder_ids.push_back(folder.id);
  // A parent comes before the folders inside it, and the trashed folder old1 is not listed.
  EXPECT_EQ(folder_ids, (std::vector<std::string>{"ms", "p1", "q1"}));
  // The flag is true for a folder and false for a document, and the sequence is that of the order
  // list in _folder.yaml.
  EXPECT_EQ(later.folders[0].children,
            (std::vector<AiViewChild>{{false, "a1"}, {true, "p1"}, {false, "c1"}}));
  EXPECT_EQ(later.folders[1].synopsis, "The middle.");

  // Annie counts as Anna through the alias.
  EXPECT_EQ(later.scenes[0].entries, (std::vector<std::string>{"anna1"}));  // three mentions, one id
  // Osaka comes first in the text, yet anna1 leads because the ids are sorted, not kept in order
  // of appearance.
  EXPECT_EQ(later.scenes[1].entries, (std::vector<std::string>{"anna1", "osaka1"}));  // byte order
  EXPECT_EQ(later.scenes[1].synopsis, "Bee.");
  EXPECT_EQ(later.scenes[2].text, "Nobody \xEF\xBF\xBD here.\n");  // invalid UTF-8 replaced
  // Neither the missing document nor the replaced byte makes the view incomplete.
  EXPECT_TRUE(later.complete);
}

TEST_F(AiProjectViewTest, EntriesAsPromptsShowThem) {
  const AiProjectView view = build(kNestedBook);
  ASSERT_EQ(view.entries.size(), 2u);
  const AiViewEntry& anna = view.entries[0];
  EXPECT_EQ(anna.id, "anna1");
  EXPECT_EQ(anna.aliases, (std::vector<std::string>{"Annie"}));
  // A disabled alias is kept apart from the active ones instead of being dropped.
  EXPECT_EQ(anna.disabled_aliases, (std::vector<std::string>{"Nan"}));
  EXPECT_EQ(anna.body, "She is tall.\n");
  EXPECT_EQ(anna.summary, "The lead.");
  // The fields come out sorted by key although the file starts with eyes. The blank value of empty
  // is dropped, grey loses its outer spaces, and tags becomes one line: the double space shrinks,
  // null is skipped and the inner list is flattened.
  EXPECT_EQ(anna.fields, (std::vector<std::pair<std::string, std::string>>{
                             {"age", "2.5"}, {"eyes", "grey"}, {"tags", "a b; c; 2"}}));
  EXPECT_EQ(view.entries[1].body, "");
  EXPECT_EQ(view.entries[1].kind, CodexKind::Place);
}

TEST_F(AiProjectViewTest, AnEntryWhoseFileIsGoneKeepsAnEmptyBody) {
  build(kNestedBook);
  std::filesystem::remove(dir_.path() / "codex/characters/anna.md");
  const AiProjectView view = build_ai_project_view(*project_, *fs_).value();
  ASSERT_FALSE(view.entries.empty());
  // The entry itself comes from the open project and survives the loss of its file, unlike a
  // scene, which disappears with its document.
  EXPECT_EQ(view.entries[0].id, "anna1");
  EXPECT_EQ(view.entries[0].body, "");
}

TEST_F(AiProjectViewTest, ThroughTheProjectsOwnFileLayerNoLinkIsFollowed) {
  build(kNestedBook);
  // The link's target is a readable document inside the project directory, so a missing scene
  // can't be blamed on a broken link.
  test::write_project(dir_.path() / "elsewhere", {{"a.md", "---\nid: x\n---\nplanted\n"}});
  std::filesystem::remove(dir_.path() / "manuscript/a.md");
  std::filesystem::create_symlink(dir_.path() / "elsewhere/a.md", dir_.path() / "manuscript/a.md");
  // Without a file system argument the build reads through the project's own layer; the other
  // overload takes the one it is given.
  const AiProjectView view = build_ai_project_view(*project_).value();
  ASSERT_FALSE(view.scenes.empty());
  EXPECT_NE(view.scenes[0].id, "a1");  // the link is no scene
  EXPECT_TRUE(view.known_ids.count("a1"));
}

TEST_F(AiProjectViewTest, MentionsAgreeWithEachEntrysMentions) {
  const AiProjectView view = build(kNestedBook);
  for (const auto& entry : view.entries) {
    // Comparing vectors checks the order as well as the members. For anna1 both sides must give
    // a1, then b1, with t1 absent although the trash names her.
    std::vector<std::string> from_entry;
    const auto found = mentions(*project_, entry.id);
    ASSERT_TRUE(found.ok());
    for (const Mention& mention : found.value()) from_entry.push_back(mention.doc);
    std::vector<std::string> from_view;
    for (const auto& scene : view.scenes) {
      if (std::count(scene.entries.begin(), scene.entries.end(), entry.id)) from_view.push_back(scene.id);
    }
    EXPECT_EQ(from_view, from_entry) << entry.id;
  }
}

TEST_F(AiProjectViewTest, AFileGrownPastTheDocumentCapIsNoScene) {
  build(kNestedBook);
  // The body alone fills the cap, so the 15 bytes of front matter push the file over it. The
  // project was opened while the file was still small, so the view has to apply the cap itself
  // when it reads.
  test::write_project(dir_.path(), {{"vorin.yaml", test::minimal_project_yaml()},
                                    {"manuscript/a.md", "---\nid: a1\n---\n" + std::string(kDocumentReadCap, 'x')}});
  const AiProjectView view = build_ai_project_view(*project_).value();
  ASSERT_FALSE(view.scenes.empty());
  EXPECT_EQ(view.scenes[0].id, "b1");
}

TEST_F(AiProjectViewTest, KnownIdsForTheMemoryBuild) {
  build(kNestedBook);
  // The ids come without a view being built, and must equal the view's set so that both callers
  // agree on which ids exist.
  const auto ids = read_project_for_ai(*project_);
  ASSERT_TRUE(ids);
  EXPECT_EQ(*ids, build_ai_project_view(*project_, *fs_).value().known_ids);
}

TEST(AiViewReadFile, RefusesPathsLeavingTheProject) {
  test::TempDir dir;
  test::write_project(dir.path(), {{"manuscript/a.md", "---\nid: a\n---\nbody\n"}});
  DiskFs fs;
  // The front matter is cut off; the caller gets the body alone.
  EXPECT_EQ(ai_view_read_file(dir.path(), "manuscript/a.md", fs), "body\n");
  // The doubled slash and the dot segment would both resolve to the existing a.md, so those two
  // are refused for their form, not because a file is missing.
  for (const char* rel : {"../x.md", "manuscript//a.md", "manuscript/./a.md", "", "manuscript/missing.md"}) {
    EXPECT_FALSE(ai_view_read_file(dir.path(), rel, fs)) << rel;
  }
}

TEST(ValueToOneLine, Cases) {
  // List items are joined with "; " and nulls are skipped, nested lists being flattened into the
  // same line. Objects stay JSON with sorted keys, and runs of whitespace shrink to one space even
  // in their strings. A value that leaves no text gives nullopt, not an empty line.
  const std::vector<std::pair<PlainValue, std::optional<std::string>>> cases = {
      {PlainValue::parse(R"(["a  b", null, ["c", 2]])"), "a b; c; 2"},
      {PlainValue("   "), std::nullopt},
      {PlainValue(2.5), "2.5"},
      {PlainValue(nullptr), std::nullopt},
      {PlainValue(true), "true"},
      {PlainValue::parse(R"({"b": "x  y", "a": 1})"), R"({"a":1,"b":"x y"})"},
      {PlainValue(" tall\n\tand grey "), "tall and grey"},
      {PlainValue::parse("[]"), std::nullopt},
  };
  for (const auto& [value, line] : cases) {
    SCOPED_TRACE(value.dump());
    EXPECT_EQ(value_to_one_line(value), line);
  }
}

// Builds a view with folders and nothing else, which is all the walk is given here.
AiProjectView folders_view(const std::vector<AiViewFolder>& folders) {
  AiProjectView view;
  view.folders = folders;
  return view;
}

TEST(CollectRelatedEntries, PreOrderEachIdOnce) {
  // The walk goes root, A, F, then into F for B, skips the A already seen, and returns to root for
  // C. The second F is skipped too. nofolder is marked as a folder but has no row: its id is still
  // recorded and there is nothing to descend into.
  const AiProjectView view = folders_view({
      {"root", "", {{false, "A"}, {true, "F"}, {false, "C"}, {true, "F"}, {true, "nofolder"}}, std::nullopt},
      {"F", "", {{false, "B"}, {false, "A"}}, std::nullopt},
  });
  OrderedIdSet set;
  collect_related_entries(view, "root", set, 0);
  EXPECT_EQ(set.order, (std::vector<std::string>{"root", "A", "F", "B", "C", "nofolder"}));
}

TEST(CollectRelatedEntries, StopsBelowTheDepthLimit) {
  std::vector<AiViewFolder> chain;
  // Folder i holds folder i + 1, so the chain runs deeper than the limit and the walk has to stop
  // by depth, not for want of children.
  for (int i = 0; i < 70; ++i) {
    chain.push_back({"f" + std::to_string(i), "", {{true, "f" + std::to_string(i + 1)}}, std::nullopt});
  }
  const AiProjectView view = folders_view(chain);
  OrderedIdSet set;
  collect_related_entries(view, "f0", set, 0);
  // f0 is taken at depth 0 and f64 at depth 64, which makes 65 ids; f65 would be at depth 65 and
  // is left out.
  ASSERT_EQ(set.order.size(), 65u);  // depths 0 to 64
  EXPECT_EQ(set.order.back(), "f64");
  // A cycle ends at the presence test.
  const AiProjectView cycle = folders_view({{"x", "", {{true, "y"}}, std::nullopt}, {"y", "", {{true, "x"}}, std::nullopt}});
  OrderedIdSet both;
  collect_related_entries(cycle, "x", both, 0);
  EXPECT_EQ(both.order, (std::vector<std::string>{"x", "y"}));
}

}  // namespace
}  // namespace vorin
