/*
 * Builds small folders of Markdown files on disk, reads them with read_markdown_folder and checks
 * the resulting tree, pictures and issues. Nothing is written as a project here; the tree is
 * inspected directly. MdFolder creates the files and runs the reader, and find_node and titles
 * look at one level of the tree. Issues are compared as whole lists, so their order and the
 * absence of unexpected ones are checked too.
 */
#include "core/import/markdown_folder_import.hpp"

#include <gtest/gtest.h>

#include "support/import_issue_print.hpp"
#include <sys/stat.h>

#include <filesystem>

#include "core/files/disk_fs.hpp"
#include "core/import/import_names.hpp"
#include "support/picture_fixtures.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

using test::TempDir;
using test::write_file;

struct MdFolder {
  TempDir dir;
  std::shared_ptr<ProjectFs> fs = make_disk_fs();

  void file(const std::string& rel, std::string_view bytes) {
    // Creates the parent folders first, so a test can name a nested file without preparing its
    // path.
    std::filesystem::create_directories((dir / rel).parent_path());
    write_file(dir / rel, bytes);
  }
  ImportedTree read() {
    auto tree = read_markdown_folder(*fs, dir.path(), nullptr);
    // ASSERT_TRUE can't be used in a function that returns a value. The failure is recorded, and
    // an empty tree is returned so that the test doesn't read a value that isn't there.
    EXPECT_TRUE(tree.ok());
    return tree.ok() ? std::move(tree).value() : ImportedTree{};
  }
};

// Searches the given level only, not the children, and returns the first match. The pointer leads
// into the caller's vector, so the tree must stay alive and unchanged while it is used.
const ImportedNode* find_node(const std::vector<ImportedNode>& nodes, std::string_view title) {
  for (const ImportedNode& node : nodes) {
    if (node.title == title) return &node;
  }
  return nullptr;
}

std::vector<std::string> titles(const std::vector<ImportedNode>& nodes) {
  std::vector<std::string> out;
  for (const ImportedNode& node : nodes) out.push_back(node.title);
  return out;
}

// The files are created out of order, yet the children must follow their numeric prefixes, which
// are then gone from the titles. A hidden folder is left out without an issue. "Pictures only"
// gives no node because it holds no Markdown, but the truly empty folder is kept.
TEST(MarkdownFolderImport, FoldersAndOrderPrefixes) {
  MdFolder source;
  source.file("Book/02 - Storm.md", "Storm text\n");
  source.file("Book/01 - Opening.md", "Opening text\n");
  source.file("Book/10 - Late.md", "Late\n");
  source.file(".hidden/secret.md", "x");
  source.file("Pictures only/photo.jpg", test::make_jpeg(2, 2));
  source.file("Pictures only/notes.txt", "x");
  std::filesystem::create_directory(source.dir / "Empty");
  const ImportedTree tree = source.read();
  EXPECT_EQ(titles(tree.manuscript), (std::vector<std::string>{"Book", "Empty"}));
  const ImportedNode* book = find_node(tree.manuscript, "Book");
  ASSERT_NE(book, nullptr);
  EXPECT_FALSE(book->is_document);
  EXPECT_EQ(titles(book->children), (std::vector<std::string>{"Opening", "Storm", "Late"}));
  EXPECT_EQ(book->children[0].body, "Opening text\n");
  EXPECT_TRUE(find_node(tree.manuscript, "Empty")->children.empty());
  // The photo is passed over silently, while a file that is neither Markdown nor a picture is
  // reported with its extension.
  EXPECT_EQ(tree.issues, (ImportIssues{ImportIssue{ImportIssueKind::skipped, "Pictures only/notes.txt", "txt"}}));
}

struct FrontMatterCase {
  const char* name;
  std::string text;
  std::string title;
  std::vector<std::string> keywords;
  std::optional<std::string> synopsis;
  std::string body;
  ImportIssues issues;
};

TEST(MarkdownFolderImport, FrontMatterCases) {
  // Tags lose a leading # and repeats. Broken YAML stays in the body with an issue, but a YAML
  // list or a missing closing fence just makes the block ordinary text. Line endings become \n. A
  // first-line heading goes only when it is level one and equals the title. The UTF-16 text needs
  // its explicit length of 4, as it contains a zero byte, and its literal is split so that the B
  // isn't read as part of the hex escape.
  const std::vector<FrontMatterCase> cases = {
      {"title and tags", "---\ntitle: Night\ntags: [a, '#b', a]\n---\n\nText\n", "Night", {"a", "b"}, std::nullopt,
       "Text\n", {}},
      {"tags as one text", "---\ntags: \"x, #y, x\"\n---\nBody", "doc", {"x", "y"}, std::nullopt, "Body", {}},
      {"first synopsis key wins", "---\nsummary: One\nsynopsis: Two\n---\nB", "doc", {}, "One", "B", {}},
      {"broken yaml", "---\ntitle: [open\n---\nB", "doc", {}, std::nullopt, "---\ntitle: [open\n---\nB",
       {ImportIssue{ImportIssueKind::malformed, "doc.md", "the frontmatter doesn't parse: kept in the text"}}},
      {"a list is body", "---\n- a\n- b\n---\nB", "doc", {}, std::nullopt, "---\n- a\n- b\n---\nB", {}},
      {"no closing fence", "---\ntitle: X\nB", "doc", {}, std::nullopt, "---\ntitle: X\nB", {}},
      {"dots close", "---\ntitle: X\n...\nB", "X", {}, std::nullopt, "B", {}},
      {"empty front matter", "---\n---\nB", "doc", {}, std::nullopt, "B", {}},
      {"CRLF", "---\r\ntitle: X\r\n---\r\nB\r\nC\rD", "X", {}, std::nullopt, "B\nC\nD", {}},
      {"byte-order mark", "\xEF\xBB\xBF---\ntitle: X\n---\nB", "X", {}, std::nullopt, "B", {}},
      {"Windows-1252", "caf\xE9", "doc", {}, std::nullopt, "caf\xC3\xA9",
       {ImportIssue{ImportIssueKind::encoding, "doc.md", "Windows-1252"}}},
      {"UTF-16", std::string("\xFF\xFE" "B\0", 4), "doc", {}, std::nullopt, "B",
       {ImportIssue{ImportIssueKind::encoding, "doc.md", "UTF-16"}}},
      {"the title's own heading gives way to the title", "---\ntitle: Night\n---\n# Night \n\nText\n", "Night", {},
       std::nullopt, "Text\n", {}},
      {"so does a heading of the file name's title", "# doc\n\n\nText", "doc", {}, std::nullopt, "Text", {}},
      {"a heading alone", "# doc", "doc", {}, std::nullopt, "", {}},
      {"another heading stays", "# Chapter One\n\nText", "doc", {}, std::nullopt, "# Chapter One\n\nText", {}},
      {"a lower heading stays", "## doc\nText", "doc", {}, std::nullopt, "## doc\nText", {}},
      {"the title further down stays", "Text\n\n# doc\n", "doc", {}, std::nullopt, "Text\n\n# doc\n", {}},
      {"wiki links counted", "[[Other note]] and [[Other note]] ![[Other note]]", "doc", {}, std::nullopt,
       "[[Other note]] and [[Other note]] ![[Other note]]",
       {ImportIssue{ImportIssueKind::wiki_links, "doc.md", "2"}}},
  };
  for (const FrontMatterCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder for each case, so the tree holds just this document.
    MdFolder source;
    source.file("doc.md", c.text);
    const ImportedTree tree = source.read();
    // Stops before the index below could go past the end of an empty list.
    ASSERT_EQ(tree.manuscript.size(), 1u);
    const ImportedNode& node = tree.manuscript[0];
    EXPECT_EQ(node.title, c.title);
    EXPECT_EQ(node.meta.keywords, c.keywords);
    EXPECT_EQ(node.meta.synopsis, c.synopsis);
    EXPECT_EQ(node.body, c.body);
    EXPECT_EQ(tree.issues, c.issues);
  }
}

// Known keys land in their own fields, with target parsed as a number, and the unknown "mood" is
// kept as text. The id alone is dropped, so an imported note doesn't bring its identity along.
TEST(MarkdownFolderImport, OtherKeysAreKeptAndIdsDropped) {
  MdFolder source;
  source.file("doc.md", "---\nid: abcdefgh\nlabel: scene\nstatus: draft\nmood: dark\ntarget: 500\n---\nB");
  const ImportedTree tree = source.read();
  const DocMeta& meta = tree.manuscript.at(0).meta;
  EXPECT_EQ(meta.id, std::nullopt);
  EXPECT_EQ(meta.label, std::optional<std::string>("scene"));
  EXPECT_EQ(meta.status, std::optional<std::string>("draft"));
  EXPECT_EQ(meta.kept.at("mood"), "dark");
  EXPECT_EQ(meta.target, std::optional<std::uint32_t>(500));
}

TEST(MarkdownFolderImport, PicturesByPathAndByName) {
  MdFolder source;
  const std::string png = test::make_png(2, 2);
  source.file("maps/big map.png", png);
  // The first link needs %20 decoded and the query cut off before it matches "maps/big map.png".
  // The second climbs above the source folder and is reported as missing. The data and absolute
  // targets are left as written, without an issue.
  source.file("notes/a.md", "![map](../maps/big%20map.png?raw=1)\n![x](../../a.png)\n![d](data:x) ![v](/abs.png)\n");
  // Embeds are looked up by file name anywhere in the source, ignoring case and the size after the
  // bar. Seen from book, "book/img" is one step away and "misc" two, so the cover in book/img is
  // chosen.
  source.file("book/ch1.md", "![[cover.png|300]] ![[Cover.PNG]] ![[missing.png]]");
  source.file("book/img/cover.png", test::make_png(3, 3));
  source.file("misc/cover.png", test::make_png(4, 4));
  const ImportedTree tree = source.read();

  const ImportedNode* notes = find_node(tree.manuscript, "notes");
  ASSERT_NE(notes, nullptr);
  const std::string& body = notes->children.at(0).body;
  // The hash part depends on the picture's bytes, so only the start of the name is compared. The
  // space in "big map" has become a hyphen.
  EXPECT_TRUE(body.starts_with("![map](" + std::string(kPlaceholderStart) + "vorin-asset:big-map-")) << body;
  EXPECT_NE(body.find("![x](../../a.png)"), std::string::npos);
  EXPECT_NE(body.find("![d](data:x) ![v](/abs.png)"), std::string::npos);

  const ImportedNode* book = find_node(tree.manuscript, "book");
  ASSERT_NE(book, nullptr);
  const std::string& chapter = book->children.at(0).body;
  ASSERT_EQ(tree.pictures.size(), 2u);  // the map and one cover, shared by both embeds
  const std::string cover = picture_placeholder("", tree.pictures[0].name);  // book comes first
  // Both embeds must become the same placeholder, with empty alternative text, while the missing
  // one stays in the text unchanged.
  EXPECT_EQ(chapter, cover + " " + cover + " ![[missing.png]]");
  EXPECT_EQ(tree.issues, (ImportIssues{
                             ImportIssue{ImportIssueKind::image_missing, "book/ch1.md", "missing.png"},
                             ImportIssue{ImportIssueKind::image_missing, "notes/a.md", "../../a.png"},
                         }));
}

TEST(MarkdownFolderImport, LinksAndLargeFilesAreReported) {
  MdFolder source;
  source.file("real/a.md", "A");
  source.file("outside/secret.png", test::make_png(2, 2));
  std::filesystem::create_directory_symlink(source.dir / "real", source.dir / "linked");
  // The parent steps are resolved in the text of the path first, which leaves
  // "outside/secret.png". The link named on the way is cancelled out, so the picture is accepted.
  source.file("doc.md", "![s](outside/../linked/../outside/secret.png)");
  // This path still contains lnk after it is resolved. The picture behind it exists, but it is
  // reported as missing because links are not followed.
  source.file("pics/doc2.md", "![s](../lnk/secret.png)");
  std::filesystem::create_directory_symlink(source.dir / "outside", source.dir / "lnk");
  write_file(source.dir / "huge.md", "");
  // Gives the file its size without writing 12 MB of data; the size alone must lead to the
  // too_large issue.
  std::filesystem::resize_file(source.dir / "huge.md", 12 * 1024 * 1024);
  // Opening a pipe for reading can block when nobody writes to it, so the reader has to notice the
  // file type before it waits for data.
  ASSERT_EQ(mkfifo((source.dir / "fifo.md").c_str(), 0600), 0);
  // Reading this target would never reach an end. It must be skipped as a link before any content
  // is read.
  std::filesystem::create_symlink("/dev/zero", source.dir / "zero.md");
  const ImportedTree tree = source.read();
  // Links are listed first, then the files that couldn't be read, then missing pictures, so the
  // expected order differs from a plain sort by name.
  EXPECT_EQ(tree.issues, (ImportIssues{
                             ImportIssue{ImportIssueKind::skipped, "linked", "link"},
                             ImportIssue{ImportIssueKind::skipped, "lnk", "link"},
                             ImportIssue{ImportIssueKind::skipped, "zero.md", "link"},
                             ImportIssue{ImportIssueKind::unreadable, "fifo.md", "not a regular file"},
                             ImportIssue{ImportIssueKind::too_large, "huge.md", "12 MB"},
                             ImportIssue{ImportIssueKind::image_missing, "pics/doc2.md", "../lnk/secret.png"},
                         }));
  EXPECT_EQ(tree.pictures.size(), 1u);  // the path that never passes the link
}

TEST(MarkdownFolderImport, AnUnlistableSourceFails) {
  auto fs = make_disk_fs();
  // A source that can't be listed must give an error, since an empty tree would look like a
  // successful import of nothing.
  EXPECT_FALSE(read_markdown_folder(*fs, "/nonexistent/folder/for/import", nullptr).ok());
}

TEST(MarkdownFolderImport, FrontMatterSplit) {
  EXPECT_EQ(split_import_front_matter("no"), std::nullopt);
  // The closing fence is accepted at the very end of the text, without a newline after it. The
  // opening line takes 4 bytes, the YAML 5 and the closing fence 3, so the body starts at 12,
  // which is the end of the text, and is empty.
  auto split = split_import_front_matter("---\na: 1\n---");
  ASSERT_TRUE(split);
  EXPECT_EQ(split->yaml, "a: 1\n");
  EXPECT_EQ(split->body_start, 12u);
}

}  // namespace
}  // namespace vorin
