/*
 * Writes small Scrivener projects into a temporary folder and checks what the import makes of
 * them: the manuscript, trash and research, the labels and statuses, the pictures and the issues.
 * Most tests describe the binder as Item values; ScrivenerFixture::read turns these into a .scrivx
 * and data files, finds the project with scrivener_locate and hands the location to read_scrivx.
 * Files that an Item can't describe, such as links, snapshots or oversized texts, are put in the
 * project folder before that call. Other tests build a ScrivenerLocation by hand to reach
 * read_scrivx without the locating step.
 */
#include "core/import/scrivener_import.hpp"

#include <gtest/gtest.h>

#include "support/import_issue_print.hpp"

#include <filesystem>

#include "core/files/disk_fs.hpp"
#include "core/import/import_names.hpp"
#include "support/picture_fixtures.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

using test::TempDir;
using test::write_file;
namespace fs = std::filesystem;

// One binder item of a fixture: its attributes, extra XML inside it, its files and children.
struct Item {
  // Serves both as the XML attribute and as the folder name under Files/Data, so the two agree
  // unless a test makes the folder itself.
  std::string uuid;
  // When empty, the attribute is left out of the XML; Scene B in TreeShapes relies on that and is
  // still read as text.
  std::string type;
  std::string title;
  // Pairs of file name and bytes. A name may hold a folder, as in content.rtfd/image.tiff. With no
  // files, no folder is made for the item.
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<Item> children;
  // Pasted in unchanged after the title, so it must be well-formed XML. It stands last so that
  // most items can leave it out.
  std::string inner_xml;
};

// Calls itself for each child, which suits the shallow trees written by hand here. Nothing is
// escaped, so titles and UUIDs must not contain characters such as & or <.
std::string item_xml(const Item& item) {
  std::string xml = "<BinderItem UUID=\"" + item.uuid + "\"";
  if (!item.type.empty()) xml += " Type=\"" + item.type + "\"";
  xml += "><Title>" + item.title + "</Title>" + item.inner_xml;
  if (!item.children.empty()) {
    xml += "<Children>";
    for (const Item& child : item.children) xml += item_xml(child);
    xml += "</Children>";
  }
  return xml + "</BinderItem>";
}

// The order of the members matters: project is built from dir, so dir has to be declared first.
struct ScrivenerFixture {
  TempDir dir;
  Path project = dir / "Novel.scriv";
  std::shared_ptr<ProjectFs> files = make_disk_fs();

  // Walks the tree with a stack of pointers into the caller's items, which stay valid because the
  // list isn't changed meanwhile. The last item pushed is written first, but the order makes no
  // difference to the files. An item with the UUID ".." must have no files, as its path would
  // leave Files/Data.
  void write_items(const std::vector<Item>& items) {
    std::vector<const Item*> stack;
    for (const Item& item : items) stack.push_back(&item);
    while (!stack.empty()) {
      const Item* item = stack.back();
      stack.pop_back();
      for (const auto& [name, bytes] : item->files) {
        const Path path = project / "Files/Data" / item->uuid / name;
        // Uses the parent of the file and not the item's folder, because a name like
        // content.rtfd/image.tiff needs one more level.
        fs::create_directories(path.parent_path());
        write_file(path, bytes);
      }
      for (const Item& child : item->children) stack.push_back(&child);
    }
  }

  // Writes the whole project, then locates and reads it; a failure to locate is returned as the
  // error of the read. Folders and files that a test has already placed in the project are left
  // there, so special cases can be set up beforehand.
  Result<ImportedTree> read(const std::vector<Item>& binder, const std::string& settings = "") {
    // Creates the project folder too, which must exist before the .scrivx is written, and leaves a
    // data folder even when no item has files.
    fs::create_directories(project / "Files/Data");
    // Starts with a byte-order mark, so each test that uses read() also checks that one is
    // accepted. The settings go in as siblings ahead of the Binder.
    std::string xml = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ScrivenerProject>" + settings +
                      "<Binder>";
    for (const Item& item : binder) xml += item_xml(item);
    xml += "</Binder></ScrivenerProject>";
    write_file(project / "Novel.scrivx", xml);
    write_items(binder);
    auto located = scrivener_locate(*files, project);
    if (!located.ok()) return std::move(located).error();
    return read_scrivx(*files, *located, nullptr);
  }
};

// The text goes in as raw RTF, so a caller can pass control words such as \par. The closing \par
// doesn't add an empty paragraph: rtf("A") is expected to give the body "A\n".
std::string rtf(std::string_view text) { return "{\\rtf1\\ansi " + std::string(text) + "\\par}"; }

// The Draft folder itself doesn't appear in the imported tree; its children become the top level
// of the manuscript.
Item draft(std::vector<Item> children) { return Item{"D", "DraftFolder", "Draft", {}, std::move(children)}; }

// One binder holds each shape of item, and the expectations index into the result by position.
// Adding or moving an item therefore shifts the numbers used with m below.
TEST(ScrivenerImport, TreeShapes) {
  ScrivenerFixture fixture;
  const std::vector<Item> binder = {
      Item{"T0", "Text", "Loose", {{"content.rtf", rtf("loose")}}},
      draft({
          Item{"C1", "Folder", "Chapter 1", {}, {
              Item{"S1", "Text", "Scene A", {{"content.rtf", rtf("A")}}},
              Item{"S2", "", "Scene B", {{"content.rtf", rtf("B")}}},
          }},
          Item{"TC", "Text", "Parent", {{"content.rtf", rtf("own")}}, {Item{"K1", "Text", "Kid", {}}}},
          Item{"FT", "Folder", "Folder text", {{"content.rtf", rtf("ft")}}},
          Item{"FE", "Folder", "Empty folder", {}},
          Item{"NF", "Text", "No folder", {}},
          Item{"NO", "Folder", "Notes only", {{"notes.rtf", rtf("First line\\par\\par   second  ")}}},
          Item{"NB", "Text", "Notes below", {{"content.rtf", rtf("Text."), }, {"notes.rtf", rtf("n")}}},
          Item{"..", "Text", "Bad uuid", {}},
      }),
      Item{"R", "ResearchFolder", "Research", {}, {
          Item{"P1", "PDF", "Paper", {{"content.pdf", "%PD"}}},
          Item{"P2", "PDF", "Lost", {{"notes.rtf", rtf("x")}}},
          Item{"R1", "Text", "Idea", {{"content.rtf", rtf("idea")}}},
      }},
      Item{"TR", "TrashFolder", "Trash", {}, {Item{"X1", "Text", "Old", {{"content.rtf", rtf("old")}}}}},
  };
  auto tree = fixture.read(binder);
  ASSERT_TRUE(tree.ok()) << tree.error().display();
  std::vector<std::string> top;
  for (const ImportedNode& node : tree->manuscript) top.push_back(node.title);
  // The children of the Draft come first, although Loose stands before the Draft in the binder.
  // What lies outside the Draft follows, and the trash isn't part of the list.
  EXPECT_EQ(top, (std::vector<std::string>{"Chapter 1", "Parent", "Folder text", "Empty folder", "No folder",
                                           "Notes only", "Notes below", "Bad uuid", "Loose", "Research"}));
  const auto& m = tree->manuscript;
  EXPECT_FALSE(m[0].is_document);
  EXPECT_EQ(m[0].children.size(), 2u);
  EXPECT_EQ(m[0].children[1].body, "B\n");
  // A node can't be a document and have children at once. Parent therefore becomes a folder whose
  // first child is a document of the same title with its text "own", ahead of the real child Kid.
  EXPECT_FALSE(m[1].is_document);
  ASSERT_EQ(m[1].children.size(), 2u);
  EXPECT_EQ(m[1].children[0].title, "Parent");
  EXPECT_EQ(m[1].children[0].body, "own\n");
  EXPECT_EQ(m[1].children[1].title, "Kid");
  // A folder with text of its own is treated the same way: the text moves into one inner document.
  EXPECT_FALSE(m[2].is_document);
  EXPECT_EQ(m[2].children.size(), 1u);
  EXPECT_FALSE(m[3].is_document);
  EXPECT_TRUE(m[3].children.empty());
  // A text item without a data folder is simply an empty document; it has no entry in the issues
  // below.
  EXPECT_TRUE(m[4].is_document);
  EXPECT_EQ(m[4].body, "");
  // The notes become a comment in an inner document even though there is no content.rtf. The empty
  // paragraph between the two lines is dropped and the spaces around "second" are trimmed.
  EXPECT_EQ(m[5].children.at(0).body, "{>>Notes: First line\nsecond<<}\n");
  EXPECT_EQ(m[6].body, "Text.\n\n{>>Notes: n<<}\n");
  // A UUID that can't be used as a folder name costs the item its text but not its place in the
  // tree.
  EXPECT_TRUE(m[7].is_document);
  // Loose and Research lie outside the Draft, so they are marked as left out of the compiled book.
  EXPECT_EQ(m[8].meta.kept.at("compile"), false);
  EXPECT_EQ(m[9].meta.kept.at("compile"), false);
  // Only the text item remains under Research, because PDFs don't go into the manuscript.
  ASSERT_EQ(m[9].children.size(), 1u);
  EXPECT_EQ(m[9].children[0].title, "Idea");
  ASSERT_EQ(tree->trash.size(), 1u);
  EXPECT_EQ(tree->trash[0].body, "old\n");
  // Lost has notes but no content file, so it is reported as an issue and not listed here.
  ASSERT_EQ(tree->research.size(), 1u);
  EXPECT_EQ(tree->research[0].title, "Paper");
  EXPECT_EQ(tree->research[0].data, "%PD");
  EXPECT_EQ(tree->research[0].extension, std::optional<std::string>("pdf"));

  // Issues follow the order of the binder. Within Notes only, the missing content.rtf comes before
  // the note that the text was moved into a child.
  EXPECT_EQ(tree->issues, (ImportIssues{
                              ImportIssue{ImportIssueKind::text_with_children, "Parent", std::nullopt},
                              ImportIssue{ImportIssueKind::text_with_children, "Folder text", std::nullopt},
                              ImportIssue{ImportIssueKind::unreadable, "Notes only", "content.rtf is missing"},
                              ImportIssue{ImportIssueKind::text_with_children, "Notes only", std::nullopt},
                              ImportIssue{ImportIssueKind::unreadable, "Bad uuid", "its UUID \"..\" is not a plain folder"},
                              ImportIssue{ImportIssueKind::unreadable, "Lost", "its file is missing"},
                          }));
}

TEST(ScrivenerImport, LabelsStatusesKeywordsAndCompile) {
  ScrivenerFixture fixture;
  // Labels 4 and 5 differ in spelling but give the same id, plot-point. No item uses label 2.
  // Keyword k2 is nested inside k1, so a reader that looked only at the top level would miss it.
  const std::string settings =
      "<LabelSettings><Labels><Label ID=\"-1\">No Label</Label><Label ID=\"1\" Color=\"0 0 1\">Concept</Label>"
      "<Label ID=\"2\">Idea</Label><Label ID=\"3\">Scene</Label><Label ID=\"4\">Plot Point</Label>"
      "<Label ID=\"5\">plot-point</Label></Labels></LabelSettings>"
      "<StatusSettings><StatusItems><Status ID=\"1\">To Do</Status><Status ID=\"2\">In Review</Status>"
      "<Status ID=\"3\">No Status</Status></StatusItems></StatusSettings>"
      "<Keywords><Keyword ID=\"k1\"><Title>Rain</Title><Children><Keyword ID=\"k2\"><Title>Night</Title></Keyword>"
      "</Children></Keyword></Keywords>";
  // Each item gets the same three keywords: a nested one, one that isn't defined, and a top-level
  // one.
  const auto meta = [](std::string label, std::string status, std::string compile) {
    return "<MetaData><LabelID>" + label + "</LabelID><StatusID>" + status + "</StatusID><IncludeInCompile>" +
           compile + "</IncludeInCompile></MetaData><Keywords><KeywordID>k2</KeywordID><KeywordID>zz</KeywordID>"
           "<KeywordID>k1</KeywordID></Keywords>";
  };
  const std::vector<Item> binder = {draft({
      Item{"A", "Text", "A", {}, {}, meta("1", "1", "NO")},
      Item{"B", "Text", "B", {}, {}, meta("3", "2", "Yes")},
      Item{"C", "Text", "C", {}, {}, meta("4", "3", "")},
      Item{"E", "Text", "E", {}, {}, meta("5", "9", "")},
      Item{"F", "Text", "F", {}, {}, meta("-1", "1", "")},
  })};
  auto tree = fixture.read(binder, settings);
  ASSERT_TRUE(tree.ok()) << tree.error().display();
  const auto& m = tree->manuscript;
  ASSERT_EQ(m.size(), 5u);
  EXPECT_EQ(m[0].meta.label, std::optional<std::string>("concept"));
  EXPECT_EQ(m[0].meta.status, std::optional<std::string>("todo"));
  // "NO" counts in upper case too. For "Yes" the key is absent altogether instead of being true,
  // as the check of m[1] shows.
  EXPECT_EQ(m[0].meta.kept.at("compile"), false);
  // The keywords keep the order of the item, k2 before k1, and the undefined zz is dropped.
  EXPECT_EQ(m[0].meta.keywords, (std::vector<std::string>{"Night", "Rain"}));
  EXPECT_EQ(m[1].meta.label, std::optional<std::string>("scene"));
  EXPECT_EQ(m[1].meta.status, std::optional<std::string>("in-review"));
  EXPECT_FALSE(m[1].meta.kept.contains("compile"));
  // A status called "No Status" means none, even though it has a normal ID in the settings; "No
  // Label" works the same way below.
  EXPECT_EQ(m[2].meta.status, std::nullopt);
  EXPECT_EQ(m[4].meta.label, std::nullopt);

  std::vector<std::pair<std::string, bool>> labels;
  for (const LenientTag& tag : *tree->labels) labels.emplace_back(tag.id, tag.full);
  // The standard labels lead the list, whether the project has them or not: chapter and interlude
  // appear in no setting. Scene from the project joins the standard one, Idea is left out because
  // no item uses it, and labels 4 and 5 share one entry.
  EXPECT_EQ(labels, (std::vector<std::pair<std::string, bool>>{
                        {"scene", false}, {"chapter", false}, {"interlude", false}, {"concept", true}, {"plot-point", true}}));
  EXPECT_EQ(tree->labels->at(3).name, std::optional<std::string>("Concept"));
  // The fixture gives Concept a colour, but it isn't carried over.
  EXPECT_EQ(tree->labels->at(3).color, std::nullopt);
  // The first of the two labels with this id supplies the name.
  EXPECT_EQ(tree->labels->at(4).name, std::optional<std::string>("Plot Point"));
  std::vector<std::string> statuses;
  for (const LenientTag& tag : *tree->statuses) statuses.push_back(tag.id);
  EXPECT_EQ(statuses, (std::vector<std::string>{"todo", "draft", "revised", "done", "in-review"}));
}

// Known Scrivener titles map to fixed ids, several of them to the same one: Final Draft and Final
// both give done. Other titles fall back to a slug, and a blank title gives no status.
TEST(ScrivenerImport, StatusAndLabelIds) {
  const std::pair<const char*, std::optional<std::string>> statuses[] = {
      {"No Status", std::nullopt}, {"To Do", "todo"},     {"First Draft", "draft"}, {"Revised Draft", "revised"},
      {"Final Draft", "done"},     {"Final", "done"},     {"In Review", "in-review"}, {"  ", std::nullopt},
  };
  for (const auto& [title, id] : statuses) {
    SCOPED_TRACE(title);
    EXPECT_EQ(scrivener_status_id(title), id);
  }
  EXPECT_EQ(tag_slug("Chapter Heading"), "chapter-heading");
  EXPECT_EQ(tag_slug("To Do!"), "to-do");
  // Letters beyond ASCII are lowered too, and two spaces make one hyphen. The literal is split
  // because the c after \xA9 would be read as another hex digit.
  EXPECT_EQ(tag_slug("Éclair  Noir"), "\xC3\xA9" "clair-noir");
  EXPECT_EQ(scrivener_label_id("No Label"), std::nullopt);
}

// Issues about the project as a whole come before those of items, in a fixed order: snapshots,
// found on disk, stand between collections and bookmarks, both found in the XML. A session target
// of 0.5 is enough to count, and one Arbitrary collection is enough beside the Binder one.
TEST(ScrivenerImport, UnsupportedFeaturesComeFirstInOrder) {
  ScrivenerFixture fixture;
  fs::create_directories(fixture.project / "Snapshots");
  write_file(fixture.project / "Snapshots/s.snapshot", "x");
  const std::string settings =
      "<CustomMetaDataSettings><MetaDataField ID=\"m\"/></CustomMetaDataSettings>"
      "<ProjectTargets><DraftTarget>0</DraftTarget><SessionTarget>0.5</SessionTarget></ProjectTargets>"
      "<Collections><Collection Type=\"Binder\"/><Collection Type=\"Arbitrary\"/></Collections>"
      "<ProjectBookmarks><Bookmark/></ProjectBookmarks>";
  auto tree = fixture.read({draft({Item{"..", "Text", "Bad", {}}})}, settings);
  ASSERT_TRUE(tree.ok());
  std::vector<std::string> items;
  for (const ImportIssue& issue : tree->issues) items.push_back(issue.item);
  EXPECT_EQ(items, (std::vector<std::string>{"custom_metadata", "project_targets", "collections", "snapshots",
                                             "bookmarks", "Bad"}));
}

// The counterpart of the test above: an empty Snapshots folder, targets of zero or below, and
// collections of the types Binder and SearchResults hold nothing that would be lost, so nothing
// may be reported.
TEST(ScrivenerImport, NothingUnsupportedWithoutContent) {
  ScrivenerFixture fixture;
  fs::create_directories(fixture.project / "Snapshots");
  const std::string settings =
      "<ProjectTargets><DraftTarget>0</DraftTarget><SessionTarget>-3</SessionTarget></ProjectTargets>"
      "<Collections><Collection Type=\"Binder\"/><Collection Type=\"SearchResults\"/></Collections>";
  auto tree = fixture.read({draft({})}, settings);
  ASSERT_TRUE(tree.ok());
  EXPECT_TRUE(tree->issues.empty());
}

// The first half tests finding the project file by the names in the folder; the second gives
// read_scrivx a location directly and tests the failures of reading it.
TEST(ScrivenerImport, LocatingAndProjectFileFailures) {
  struct Case {
    const char* name;
    std::vector<std::string> files;
    std::vector<std::string> folders;
    // Empty when the project must be found.
    std::string message;
  };
  const std::string no_scrivx = "invalid request: not a Scrivener 3 project: no single .scrivx file in this folder";
  const Case cases[] = {
      {"two project files", {"A.scrivx", "B.SCRIVX"}, {}, no_scrivx},
      {"a folder named like one", {}, {"x.scrivx"}, no_scrivx},
      {"Scrivener 2", {"A.scrivx"}, {"Files/Docs"},
       "invalid request: This is a Scrivener 2 project. Open it once in Scrivener 3, then import it."},
      {"upper-case extension alone", {"Project.SCRIVX"}, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    for (const std::string& folder : c.folders) fs::create_directories(dir / folder);
    // The content has no Binder, yet the last case succeeds: locating goes by names and leaves the
    // XML to read_scrivx.
    for (const std::string& file : c.files) write_file(dir / file, "<x/>");
    auto files = make_disk_fs();
    auto located = scrivener_locate(*files, dir.path());
    if (c.message.empty()) {
      EXPECT_TRUE(located.ok());
    } else {
      ASSERT_FALSE(located.ok());
      EXPECT_EQ(located.error().display(), c.message);
    }
  }

  TempDir dir;
  auto files = make_disk_fs();
  const ScrivenerLocation location{dir.path(), dir / "P.scrivx"};
  const std::pair<std::string, std::string> failures[] = {
      {"<a><b></a>", "not XML: "},
      {"<Project/>", "no Binder in the .scrivx"},
  };
  for (const auto& [text, message] : failures) {
    write_file(location.scrivx, text);
    auto tree = read_scrivx(*files, location, nullptr);
    ASSERT_FALSE(tree.ok());
    EXPECT_EQ(tree.error().kind(), ErrorKind::Format);
    // Compares only the start, because details of the parse error may follow "not XML: ".
    EXPECT_TRUE(tree.error().message().starts_with(message)) << tree.error().message();
  }
  write_file(location.scrivx, "");
  // Growing the file fills it with zero bytes and saves building a string of that size. One byte
  // over the limit must give the size error, not a complaint about the XML.
  fs::resize_file(location.scrivx, kMaxScrivenerFileBytes + 1);
  auto large = read_scrivx(*files, location, nullptr);
  ASSERT_FALSE(large.ok());
  EXPECT_EQ(large.error().message(), "the .scrivx is over 50 MB");
}

TEST(ScrivenerImport, PicturesAttachmentsAndSizes) {
  ScrivenerFixture fixture;
  const std::string png = test::make_png(2, 2);
  std::string hex;
  // The bytes are taken as unsigned so that the shift gives 0 to 15. A signed 0x89 would be
  // negative and index outside kHex; here it gives "8" and "9".
  for (unsigned char c : png) {
    static constexpr char kHex[] = "0123456789abcdef";
    hex += kHex[c >> 4];
    hex += kHex[c & 0xF];
  }
  // Attached names two files. image.tiff is found in content.rtfd beside the text, while ../x.png
  // points out of that folder and must be reported as missing.
  const std::vector<Item> binder = {draft({
      Item{"P", "Text", "Pictured", {{"content.rtf", "{\\rtf1 a{\\pict\\pngblip " + hex + "}b}"}}},
      Item{"Q", "Text", "Attached",
           {{"content.rtfd/image.tiff", test::make_tiff(2, 2)},
            {"content.rtf", "{\\rtf1 {{\\NeXTGraphic image.tiff \\width1}\\'ac}{{\\NeXTGraphic ../x.png \\width1}}}"}}},
      Item{"L", "Text", "Large", {}},
  })};
  // The oversized text is made by growing an empty file, so the item itself lists no files. This
  // has to happen before read(), which doesn't touch the folder.
  fs::create_directories(fixture.project / "Files/Data/L");
  write_file(fixture.project / "Files/Data/L/content.rtf", "");
  fs::resize_file(fixture.project / "Files/Data/L/content.rtf", kMaxScrivenerFileBytes + 1);
  auto tree = fixture.read(binder);
  ASSERT_TRUE(tree.ok()) << tree.error().display();
  ASSERT_EQ(tree->pictures.size(), 2u);
  // Picture names begin with the title of their document in lower case.
  EXPECT_TRUE(tree->pictures[0].name.starts_with("pictured-"));
  EXPECT_TRUE(tree->pictures[1].name.starts_with("attached-"));
  EXPECT_EQ(tree->manuscript[0].body, "a\n\n" + picture_placeholder("", tree->pictures[0].name) + "\n\nb\n");
  // The missing picture leaves nothing behind in the text.
  EXPECT_EQ(tree->manuscript[1].body, picture_placeholder("", tree->pictures[1].name) + "\n");
  EXPECT_EQ(tree->issues, (ImportIssues{
                              ImportIssue{ImportIssueKind::image_missing, "Attached", "../x.png"},
                              ImportIssue{ImportIssueKind::too_large, "Large", "50 MB"},
                          }));
}

// A reader that called itself once per level would risk running out of stack at 100,000 levels.
// The XML is joined in loops because item_xml is itself recursive, and read_scrivx is called
// directly because read() would write its own .scrivx.
TEST(ScrivenerImport, DeepBinderDoesNotExhaustTheStack) {
  ScrivenerFixture fixture;
  fs::create_directories(fixture.project / "Files/Data");
  std::string xml = "<ScrivenerProject><Binder><BinderItem UUID=\"D\" Type=\"DraftFolder\"><Children>";
  constexpr int kDepth = 100'000;
  for (int i = 0; i < kDepth; ++i) xml += "<BinderItem Type=\"Folder\"><Title>f</Title><Children>";
  for (int i = 0; i < kDepth; ++i) xml += "</Children></BinderItem>";
  xml += "</Children></BinderItem></Binder></ScrivenerProject>";
  write_file(fixture.project / "Novel.scrivx", xml);
  auto tree = read_scrivx(*fixture.files, ScrivenerLocation{fixture.project, fixture.project / "Novel.scrivx"}, nullptr);
  ASSERT_TRUE(tree.ok());
  ASSERT_EQ(tree->manuscript.size(), 1u);
  EXPECT_EQ(tree->issues.size(), static_cast<std::size_t>(kDepth));  // each has no UUID
}

}  // namespace
}  // namespace vorin

namespace vorin {
namespace {

// Covers a link at three levels: the folder of an item, its content.rtf, and the Files folder of
// the project. The first two cost only that item its text and are reported as issues; the third
// makes the whole read fail.
TEST(ScrivenerImport, LinksAreNotFollowed) {
  ScrivenerFixture fixture;
  const Path outside = fixture.dir / "outside";
  fs::create_directories(outside);
  write_file(outside / "content.rtf", rtf("secret"));
  fs::create_directories(fixture.project / "Files/Data/R");
  // Neither item may list files in the fixture, as write_items would write them through this link
  // into the outside folder.
  fs::create_directory_symlink(outside, fixture.project / "Files/Data/U");
  fs::create_symlink(outside / "content.rtf", fixture.project / "Files/Data/R/content.rtf");
  auto tree = fixture.read({draft({Item{"U", "Text", "Linked folder", {}}, Item{"R", "Text", "Linked text", {}}})});
  ASSERT_TRUE(tree.ok()) << tree.error().display();
  for (const ImportedNode& node : tree->manuscript) EXPECT_EQ(node.body, "") << node.title;
  EXPECT_EQ(tree->issues, (ImportIssues{
                              ImportIssue{ImportIssueKind::unreadable, "Linked folder", "its UUID \"U\" is not a plain folder"},
                              ImportIssue{ImportIssueKind::unreadable, "Linked text", "a link, not a file"},
                          }));

  ScrivenerFixture linked_data;
  fs::create_directories(linked_data.project);
  // The outside folder has no Data in it, so the refusal must come from the link itself and not
  // from what lies behind it.
  fs::create_directory_symlink(outside, linked_data.project / "Files");
  write_file(linked_data.project / "P.scrivx", "<ScrivenerProject><Binder/></ScrivenerProject>");
  auto refused = read_scrivx(*linked_data.files, ScrivenerLocation{linked_data.project, linked_data.project / "P.scrivx"},
                             nullptr);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().message(), "Files/Data is a link out of the project");
}

// Together with the case of one byte more in LocatingAndProjectFileFailures, this fixes the limit
// as inclusive.
TEST(ScrivenerImport, AProjectFileOfExactlyTheLimitIsRead) {
  TempDir dir;
  const Path scrivx = dir / "P.scrivx";
  write_file(scrivx, "<ScrivenerProject><Binder/></ScrivenerProject>");
  fs::resize_file(scrivx, kMaxScrivenerFileBytes);  // NUL bytes after the element end the text
  auto files = make_disk_fs();
  auto tree = read_scrivx(*files, ScrivenerLocation{dir.path(), scrivx}, nullptr);
  ASSERT_TRUE(tree.ok()) << tree.error().display();
  EXPECT_TRUE(tree->manuscript.empty());
}

}  // namespace
}  // namespace vorin
