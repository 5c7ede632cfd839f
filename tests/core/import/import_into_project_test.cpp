/*
 * Runs whole imports in temporary folders on disk and checks the project files, the report and the
 * errors that come out. The writing, refusal and failure tests go around the source readers:
 * fixed_reader hands a ready ImportedTree to import_into_new_project_with, so they exercise path
 * checks, writing and cleanup alone. The Markdown end-to-end test and the last refusal call
 * import_into_new_project, which takes no reader argument. Fixture supplies a temporary folder
 * with an existing source folder inside, and destinations are placed beside that source.
 */
#include "core/import/import_into_project.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/binder/folder_file.hpp"
#include "core/files/disk_fs.hpp"
#include "core/import/import_names.hpp"
#include "core/import/import_tree_write.hpp"
#include "core/import/import_report_markdown.hpp"
#include "support/fault_fs.hpp"
#include "support/imported_nodes.hpp"
#include "support/picture_fixtures.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

using test::FaultFs;
using test::FsOp;
using test::read_file;
using test::TempDir;
using test::write_file;

namespace fs = std::filesystem;

// The stem ends in a hyphen and twelve hex digits and the extension is lowercase. Placeholder
// rewriting needs that form: a plain "photo.png" would stay in the text as a placeholder.
const std::string kPhoto = "photo-0123456789ab.png";

// These are function pointers, so default arguments of the helpers don't apply here and a call has
// to pass each argument itself.
const auto doc = &test::imported_doc;
const auto folder = &test::imported_folder;

// The counts expected below come from this tree: documents Scene, Loose, Gone and Cut make 4,
// folders Part and Old make 2. Trash entries are part of both totals, so adding a node here
// changes the expected report.
ImportedTree sample_tree() {
  ImportedTree tree;
  tree.manuscript = {folder("Part", {doc("Scene", "x " + picture_placeholder("a", kPhoto))}), doc("Loose", "Text")};
  tree.trash = {folder("Old", {doc("Gone", "")}), doc("Cut", "cut\n")};
  // The picture's name must equal the one in Scene's placeholder, since the link and the file in
  // _assets are both checked under kPhoto.
  tree.pictures = {ImportedPicture{kPhoto, test::make_png(2, 2)}};
  // The two Notes files collide once "PDF" is lowercased, so the second is written as Notes-2.pdf.
  // The extension of Long has eleven characters, one over the limit, and is dropped.
  tree.research = {ImportedResearchFile{"Notes", "%PDF-1", "pdf"}, ImportedResearchFile{"Notes", "%PDF-2", "PDF"},
                   ImportedResearchFile{"Long", "l", "abcdefghijk"}};
  tree.labels = std::vector<LenientTag>{LenientTag{false, "scene"}, LenientTag{true, "concept", "Concept"}};
  tree.issues = {ImportIssue{ImportIssueKind::wiki_links, "a.md", "2"}};
  return tree;
}

ImportReader fixed_reader(ImportedTree tree) {
  // The tree is captured by value and copied out on each call, so the reader can outlive the
  // argument and be called again. It ignores the file system and the path, which means the source
  // folder's contents play no part.
  return [tree](ProjectFs&, const Path&, const ImportProgressFn&) -> Result<ImportedTree> { return tree; };
}

struct Fixture {
  TempDir dir;
  Path source;
  // dir has to stay declared before source, because members are initialised in declaration order
  // and source is built from dir. The folder is really created since a missing source is refused
  // with NotFound.
  Fixture() : source(dir / "source") { fs::create_directory(source); }

  Result<ImportReport> run(const std::string& dest, std::shared_ptr<ProjectFs> files = make_disk_fs(),
                           ImportedTree tree = sample_tree(), std::string lang = "en") {
    // A null progress callback is accepted, so only the first test has to supply one.
    return import_into_new_project_with(std::move(files), ImportKind::markdown, source.string(), dest, lang,
                                        nullptr, fixed_reader(std::move(tree)));
  }
};

TEST(ImportIntoProject, WritesTheTreeIntoANewProject) {
  Fixture fixture;
  const Path dest = fixture.dir / "Novel";
  // Records the stage and the done count of each progress call; the total is ignored. The exact
  // comparison below also catches an extra or repeated call.
  std::vector<std::pair<JobStage, std::uint32_t>> stages;
  auto report = import_into_new_project_with(
      make_disk_fs(), ImportKind::markdown, fixture.source.string(), dest.string(), "id",
      [&](JobStage stage, std::uint32_t done, std::uint32_t) { stages.emplace_back(stage, done); },
      fixed_reader(sample_tree()));
  ASSERT_TRUE(report.ok()) << report.error().display();
  EXPECT_EQ(report->title, "Novel");
  EXPECT_EQ(report->docs, 4u);
  EXPECT_EQ(report->folders, 2u);
  EXPECT_EQ(report->images, 1u);
  EXPECT_EQ(report->trashed, 2u);
  EXPECT_EQ(report->research_files, 3u);
  EXPECT_EQ(report->saved_to, ".vorin/import-report.md");
  EXPECT_EQ(stages, (std::vector<std::pair<JobStage, std::uint32_t>>{{JobStage::writing, 4}, {JobStage::done, 4}}));

  // Scene lies two folders below the project root, hence the two parent steps in the link. Only
  // the end of the file is compared, as metadata comes before the body, and the body gains the
  // closing newline it lacked.
  EXPECT_TRUE(read_file(dest / "manuscript/Part/Scene.md").ends_with("x ![a](../../_assets/" + kPhoto + ")\n"));
  EXPECT_TRUE(fs::exists(dest / "_assets" / kPhoto));
  EXPECT_EQ(read_file(dest / "research/Notes.pdf"), "%PDF-1");
  EXPECT_EQ(read_file(dest / "research/Notes-2.pdf"), "%PDF-2");
  EXPECT_EQ(read_file(dest / "research/Long"), "l");
  // The saved file must equal a fresh rendering of the returned report, in the language passed to
  // the import ("id") rather than in English.
  EXPECT_EQ(read_file(dest / ".vorin/import-report.md"), import_report_markdown(*report, "id"));

  auto manuscript = read_folder_file(read_file(dest / "manuscript/_folder.yaml"));
  ASSERT_TRUE(manuscript.ok());
  EXPECT_EQ(manuscript->meta.title, std::optional<std::string>("Manuscript"));
  ASSERT_EQ(manuscript->order.size(), 2u);
  // Kept for the trash checks below, which expect the manuscript folder's id as the place the
  // trashed items came from.
  const std::string manuscript_id = *manuscript->meta.id;
  auto part = read_folder_file(read_file(dest / "manuscript/Part/_folder.yaml"));
  ASSERT_TRUE(part.ok());
  // A parent's order holds the ids of its children, so the first entry must be the id written in
  // Part's own folder file.
  EXPECT_EQ(part->meta.id, manuscript->order[0]);
  EXPECT_EQ(part->order.size(), 1u);

  auto old = read_folder_file(read_file(dest / "trash/Old/_folder.yaml"));
  ASSERT_TRUE(old.ok());
  // Only the top entries of the trash carry trashed_from. Old and Cut have it, while Gone, which
  // lies inside Old, does not, and the trash root gets no folder file.
  EXPECT_EQ(old->meta.trashed_from, manuscript_id);
  EXPECT_EQ(read_file(dest / "trash/Old/Gone.md").find("trashed_from"), std::string::npos);
  EXPECT_NE(read_file(dest / "trash/Cut.md").find("trashed_from: " + manuscript_id), std::string::npos);
  EXPECT_FALSE(fs::exists(dest / "trash/_folder.yaml"));

  const std::string project_file = read_file(dest / "vorin.yaml");
  EXPECT_NE(project_file.find("concept"), std::string::npos);
  EXPECT_EQ(project_file.find("interlude"), std::string::npos);  // the tree's list replaces the created one
}

// A folder name of three spaces leaves no usable title, so "Imported" takes its place while the
// folder itself keeps the name. The tree leaves labels unset, so the created project's own list,
// with "interlude" in it, survives.
TEST(ImportIntoProject, TitleComesFromTheDestinationAndTagListsStayWithoutThem) {
  Fixture fixture;
  ImportedTree tree;
  tree.manuscript = {doc("A", "a")};
  auto report = fixture.run((fixture.dir / "   ").string(), make_disk_fs(), tree);
  ASSERT_TRUE(report.ok()) << report.error().display();
  EXPECT_EQ(report->title, "Imported");
  EXPECT_NE(read_file(fixture.dir / "   " / "vorin.yaml").find("interlude"), std::string::npos);
}

TEST(ImportIntoProject, Refusals) {
  // The cases share one fixture, which works because a refusal must leave the disk alone. Several
  // use the same destination "n", and a case that created it would be caught after the loop.
  Fixture fixture;
  write_file(fixture.dir / "file.txt", "x");
  fs::create_directory(fixture.dir / "full");
  write_file(fixture.dir / "full/a", "x");
  // Points at the source, so "link/new" is really a folder inside the source although its text
  // doesn't say so. The nesting check has to see through links to refuse it.
  fs::create_directory_symlink(fixture.source, fixture.dir / "link");
  const std::string source = fixture.source.string();
  struct Case {
    const char* name;
    std::string source;
    std::string dest;
    ErrorKind kind;
    std::string message;
  };
  const std::string nested = "invalid request: the new project can't go inside the source, or the source inside it";
  const std::string not_absolute = "invalid request: the source and the new project's folder must be absolute paths";
  // A final ".." gets the not-absolute message even on a path that starts at the root, and so do
  // "/" and an empty source. The nesting cases cover both directions and the source itself with a
  // trailing slash.
  const Case cases[] = {
      {"root destination", source, "/", ErrorKind::Invalid, not_absolute},
      {"relative destination", source, "new", ErrorKind::Invalid, not_absolute},
      {"destination ending in ..", source, (fixture.dir / "a/..").string(), ErrorKind::Invalid, not_absolute},
      {"empty source", "", (fixture.dir / "n").string(), ErrorKind::Invalid, not_absolute},
      {"missing source", (fixture.dir / "none").string(), (fixture.dir / "n").string(), ErrorKind::NotFound,
       "not found: " + (fixture.dir / "none").string()},
      {"inside the source", source, source + "/new", ErrorKind::Invalid, nested},
      {"around the source", source, fixture.dir.path().string(), ErrorKind::Invalid, nested},
      {"the source itself", source, source + "/", ErrorKind::Invalid, nested},
      {"destination ending in a parent step", source, source + "/x/..", ErrorKind::Invalid, not_absolute},
      {"through a link", source, (fixture.dir / "link/new").string(), ErrorKind::Invalid, nested},
      {"non-empty destination", source, (fixture.dir / "full").string(), ErrorKind::AlreadyExists, ""},
      {"destination a file", source, (fixture.dir / "file.txt").string(), ErrorKind::AlreadyExists, ""},
      {"source a file", (fixture.dir / "file.txt").string(), (fixture.dir / "n").string(), ErrorKind::Invalid,
       "invalid request: not a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto report = import_into_new_project_with(make_disk_fs(), ImportKind::markdown, c.source, c.dest, "en", nullptr,
                                               fixed_reader(sample_tree()));
    ASSERT_FALSE(report.ok());
    EXPECT_EQ(report.error().kind(), c.kind);
    // An empty message means that only the error kind is compared.
    if (!c.message.empty()) {
      EXPECT_EQ(report.error().display(), c.message);
    }
  }
  EXPECT_FALSE(fs::exists(fixture.dir / "n"));
  // The refused non-empty destination must keep the file it already had.
  EXPECT_EQ(read_file(fixture.dir / "full/a"), "x");
  // A plain file passed as a Scrivener project gets that format's own sentence instead of the "not
  // a folder" that the Markdown case gets.
  auto scrivener = import_into_new_project(make_disk_fs(), ImportKind::scrivener, (fixture.dir / "file.txt").string(),
                                           (fixture.dir / "n").string(), "en", nullptr);
  ASSERT_FALSE(scrivener.ok());
  EXPECT_EQ(scrivener.error().display(), "invalid request: not a Scrivener project (a .scriv folder)");
}

// Arms the fault so that the n-th call of `op` from now fails.
void fail_nth(FaultFs& faults, FsOp op, int n) {
  if (n <= 1) {
    faults.fail(op, EIO);
    return;
  }
  // The hook re-arms with n - 1 each time it runs, so n = 3 goes through two hooks before the
  // plain fault is set. It holds faults by reference, so the FaultFs must outlive it.
  faults.before_next(op, [&faults, op, n] { fail_nth(faults, op, n - 1); });
}

TEST(ImportIntoProject, AFailingWriteAtEachStepLeavesTheDestinationAsItWas) {
  // For each kind of operation, a clean run counts the calls first, then the import is repeated
  // with the fault at call 1, 2 and so on up to that count. New write steps are thus covered
  // without changing the test.
  for (const FsOp op : {FsOp::WriteNew, FsOp::Rename, FsOp::CreateDirAll}) {
    std::size_t calls = 0;
    {
      Fixture fixture;
      auto counting = std::make_shared<FaultFs>();
      ASSERT_TRUE(fixture.run((fixture.dir / "count").string(), counting).ok());
      calls = counting->calls_of(op).size();
    }
    // With a count of zero the loop below would run no case and the test would pass without
    // checking anything.
    ASSERT_GT(calls, 0u);
    for (std::size_t n = 1; n <= calls; ++n) {
      SCOPED_TRACE(std::to_string(static_cast<int>(op)) + " call " + std::to_string(n));
      Fixture fixture;
      const Path absent = fixture.dir / "absent";
      auto faults = std::make_shared<FaultFs>();
      fail_nth(*faults, op, static_cast<int>(n));
      // A fault where the project store goes on without (the open lock) leaves a whole import.
      if (!fixture.run(absent.string(), faults).ok()) {
        EXPECT_FALSE(fs::exists(absent));
      }

      // A destination that existed as an empty folder must still be there and still be empty after
      // a failure, whereas an absent one must stay absent.
      const Path empty = fixture.dir / "empty";
      fs::create_directory(empty);
      // A new FaultFs is needed because the first one's fault and call count belong to the import
      // before.
      auto faults_again = std::make_shared<FaultFs>();
      fail_nth(*faults_again, op, static_cast<int>(n));
      const bool imported = fixture.run(empty.string(), faults_again).ok();
      EXPECT_TRUE(fs::is_directory(empty));
      if (!imported) {
        EXPECT_TRUE(fs::is_empty(empty));
      }
      // Nor is anything left beside them.
      for (const auto& entry : fs::directory_iterator(fixture.dir.path())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".vorin-import-")) << entry.path();
      }
    }
  }
}

// The link's depth comes from doc_path, here two folders deep. Hex digits may be uppercase, but a
// name without the digits, an uppercase extension or a missing end marker leaves the text as it
// was. In the last case the first start marker has no end of its own, so it stays as text and the
// complete placeholder after it is still rewritten.
TEST(ImportIntoProject, PicturePlaceholdersBecomeLinks) {
  const std::string start(kPlaceholderStart);
  const std::string end(kPlaceholderEnd);
  const std::string doc_path = "manuscript/Part/Scene.md";
  struct Case {
    std::string body;
    std::string written;
  };
  const Case cases[] = {
      {picture_placeholder("a", kPhoto), "![a](../../_assets/" + kPhoto + ")"},
      {picture_placeholder("a", "photo-0123456789AB.png"), "![a](../../_assets/photo-0123456789AB.png)"},
      {picture_placeholder("a", "photo.png"), picture_placeholder("a", "photo.png")},
      {picture_placeholder("a", "photo-0123456789ab.PNG"), picture_placeholder("a", "photo-0123456789ab.PNG")},
      {"![a](" + start + "vorin-asset:photo-0123456789ab.png", "![a](" + start + "vorin-asset:photo-0123456789ab.png"},
      {"![a](" + start + "vorin-asset:x" + start + "vorin-asset:" + kPhoto + end + ")",
       "![a](" + start + "vorin-asset:x../../_assets/" + kPhoto + ")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(rewrite_picture_placeholders(c.body, doc_path), c.written);
  }
}

// Goes through the real Markdown reader. The front matter title beats the file name, so "01 -
// One.md" becomes First.md, and tags are written as keywords. That file lies one folder deep, so
// its picture link has a single parent step.
TEST(ImportIntoProject, MarkdownFolderEndToEnd) {
  Fixture fixture;
  write_file(fixture.source / "01 - One.md", "---\ntitle: First\ntags: [a]\n---\nHello ![p](p.png)\n");
  write_file(fixture.source / "p.png", test::make_png(2, 2));
  const Path dest = fixture.dir / "Book";
  auto report = import_into_new_project(make_disk_fs(), ImportKind::markdown, fixture.source.string(), dest.string(),
                                        "en", nullptr);
  ASSERT_TRUE(report.ok()) << report.error().display();
  EXPECT_EQ(report->docs, 1u);
  EXPECT_EQ(report->images, 1u);
  const std::string text = read_file(dest / "manuscript/First.md");
  EXPECT_NE(text.find("keywords: [a]"), std::string::npos) << text;
  EXPECT_NE(text.find("Hello ![p](../_assets/p-"), std::string::npos) << text;
}

}  // namespace
}  // namespace vorin
