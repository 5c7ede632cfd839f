/*
 * Checks what goes into an EPUB: the package identifier, the names and order of the entries, and
 * the links between package file, contents, chapters and notes. Books are put together by hand
 * from plain_book and scene_of rather than from Markdown, so a failure points at the writer.
 * entries_of gives the entries before they are zipped, and part picks one by name so that its text
 * can be searched. One test also writes the whole archive to check its first bytes.
 */
#include <gtest/gtest.h>

#include <regex>

#include "core/export/epub_write.hpp"
#include "export_test_books.hpp"

namespace vorin {
namespace {

// Returns a reference into entries, so the vector must outlive it; callers keep it in a local
// variable instead of passing a temporary.
const std::string& part(const std::vector<ZipEntry>& entries, std::string_view name) {
  for (const auto& e : entries)
    if (e.name == name) return e.bytes;
  // Static, so that the reference returned for a missing entry stays valid. The failure is
  // recorded and the test goes on with an empty text instead of stopping here.
  static const std::string none;
  ADD_FAILURE() << "no entry " << name;
  return none;
}

// The modification time is passed in as a fixed text, which lets a test compare it exactly.
std::vector<ZipEntry> entries_of(const Book& book) {
  return epub_entries(book, CompilePreset{.format = CompileFormat::epub}, "2026-12-16T18:14:51Z");
}

TEST(EpubWrite, Identifier) {
  const std::string a = epub_package_identifier("abc");
  EXPECT_EQ(a, epub_package_identifier("abc"));
  EXPECT_NE(a, epub_package_identifier("abd"));
  // The fixed 5 is the version digit of a name-based UUID and [89ab] is its variant digit. Such an
  // identifier follows from the input alone, so exporting the same project again gives the same
  // one.
  for (const std::string& id : {a, epub_package_identifier("x"), epub_package_identifier("")})
    EXPECT_TRUE(std::regex_match(id, std::regex("urn:uuid:[0-9a-f]{8}-[0-9a-f]{4}-5[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << id;
}

// The title page is switched off here, so a test that wants one must set title_page itself.
Book plain_book(std::vector<Division> divisions) {
  Book book;
  book.id = "p";
  book.title = "My Book";
  book.lang = "en";
  book.title_page = false;
  book.divisions = std::move(divisions);
  return book;
}

Scene scene_of(std::string text) { return Scene{"d", {para({text_inline(std::move(text))})}}; }

TEST(EpubWrite, EntriesOfABookWithoutExtras) {
  // Neither division has a title, so no part page is expected, and the chapter numbers run on from
  // one division to the next.
  Book book = plain_book({Division{std::nullopt, {Chapter{"One", {scene_of("a")}}}},
                          Division{std::nullopt, {Chapter{"Two", {scene_of("b")}}}}});
  const auto entries = entries_of(book);
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"mimetype", "META-INF/container.xml", "OEBPS/content.opf",
                                             "OEBPS/nav.xhtml", "OEBPS/toc.ncx", "OEBPS/style.css",
                                             "OEBPS/chapter-1.xhtml", "OEBPS/chapter-2.xhtml"}));
  EXPECT_EQ(entries[0].bytes, "application/epub+zip");
  // The EPUB container format wants mimetype as the first entry, stored without compression, so
  // that the file type can be read at a fixed place.
  EXPECT_FALSE(entries[0].deflate);
  for (std::size_t i = 1; i < entries.size(); ++i) EXPECT_TRUE(entries[i].deflate) << entries[i].name;
  EXPECT_EQ(part(entries, "OEBPS/content.opf").find("notes"), std::string::npos);

  auto bytes = epub_write(book, CompilePreset{.format = CompileFormat::epub}, "2026-12-16T18:14:51Z");
  ASSERT_TRUE(bytes);
  // A ZIP local header takes 30 bytes, followed by the 8 bytes of the name and the 20 bytes of the
  // content, 28 in all. The match also shows that no extra field lies between name and content.
  EXPECT_EQ(bytes->substr(30, 28), "mimetypeapplication/epub+zip");
}

TEST(EpubWrite, PackageTablesOfContentsAndNotes) {
  // Covers both shapes at once: a titled part with two chapters, the second untitled, and an
  // untitled division whose chapter stands outside the parts and cites a note.
  Book book = plain_book({Division{"Part A", {Chapter{"One", {scene_of("a")}}, Chapter{std::nullopt, {scene_of("b")}}}},
                          Division{std::nullopt, {Chapter{"Three", {Scene{"d", {para({text_inline("c"),
                              Inline{.kind = InlineKind::note, .id = "d-1", .n = 1}})}}}}}}});
  book.chapter_level = 2;
  // A title of blanks only must be treated as no title, so "Untitled" is expected in the package
  // and on the title page.
  book.title = " ";
  book.author = "A & B";
  book.title_page = true;
  book.notes = {Note{"d-1", {para({text_inline("N")})}, 1}};
  // The picture is entered directly, without embed_pictures. Its bytes are no real picture, which
  // is enough for checking the entry name and the manifest line.
  book.image_files["_assets/x.png"] = ImageFile{"x.png", "png-bytes", "image/png", 1, 1};

  const auto entries = entries_of(book);
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"mimetype", "META-INF/container.xml", "OEBPS/content.opf",
                                             "OEBPS/nav.xhtml", "OEBPS/toc.ncx", "OEBPS/style.css",
                                             "OEBPS/title.xhtml", "OEBPS/part-1.xhtml", "OEBPS/chapter-1.xhtml",
                                             "OEBPS/chapter-2.xhtml", "OEBPS/chapter-3.xhtml", "OEBPS/notes.xhtml",
                                             "OEBPS/images/x.png"}));
  // Pins the length of this fixed entry; an edit that changes its length must change the number
  // too.
  EXPECT_EQ(part(entries, "META-INF/container.xml").size(), 250u);

  const std::string& opf = part(entries, "OEBPS/content.opf");
  // The searched texts span several lines, so they check the order and the indentation of the
  // elements as well as their content.
  EXPECT_NE(opf.find("    <dc:title>Untitled</dc:title>\n    <dc:creator id=\"creator\">A &amp; B</dc:creator>\n"
                     "    <dc:language>en</dc:language>\n"
                     "    <meta property=\"dcterms:modified\">2026-12-16T18:14:51Z</meta>\n"),
            std::string::npos);
  EXPECT_NE(opf.find("    <item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" properties=\"nav\"/>\n"
                     "    <item id=\"ncx\" href=\"toc.ncx\" media-type=\"application/x-dtbncx+xml\"/>\n"
                     "    <item id=\"css\" href=\"style.css\" media-type=\"text/css\"/>\n"
                     "    <item id=\"title\" href=\"title.xhtml\" media-type=\"application/xhtml+xml\"/>\n"),
            std::string::npos);
  EXPECT_NE(opf.find("    <item id=\"img-1\" href=\"images/x.png\" media-type=\"image/png\"/>\n  </manifest>\n"
                     "  <spine toc=\"ncx\">\n    <itemref idref=\"title\"/>\n    <itemref idref=\"part-1\"/>\n"),
            std::string::npos);

  // The untitled chapter still needs a link text and is listed as "Untitled". The list of Part A
  // closes before Three, which belongs to no part.
  EXPECT_NE(part(entries, "OEBPS/nav.xhtml")
                .find("<h1>Contents</h1>\n<ol>\n<li><a href=\"part-1.xhtml\">Part A</a><ol>\n"
                      "<li><a href=\"chapter-1.xhtml\">One</a></li>\n<li><a href=\"chapter-2.xhtml\">Untitled</a></li>\n"
                      "</ol></li>\n<li><a href=\"chapter-3.xhtml\">Three</a></li>\n</ol>\n</nav>\n</body>"),
            std::string::npos);
  const std::string& ncx = part(entries, "OEBPS/toc.ncx");
  // Depth 2 because chapters are nested under a part; the flat book in the next test expects 1.
  EXPECT_NE(ncx.find("<meta name=\"dtb:depth\" content=\"2\"/>"), std::string::npos);
  EXPECT_NE(ncx.find("<navMap>\n<navPoint id=\"np-1\" playOrder=\"1\"><navLabel><text>Part A</text></navLabel>"
                     "<content src=\"part-1.xhtml\"/>\n<navPoint id=\"np-2\""),
            std::string::npos);
  // Numbers run in reading order through both levels: the part is np-1 and its chapters np-2 and
  // np-3, so after both closing tags the chapter outside the part is np-4.
  EXPECT_NE(ncx.find("<content src=\"chapter-2.xhtml\"/></navPoint>\n</navPoint>\n<navPoint id=\"np-4\""),
            std::string::npos);

  const std::string& chapter = part(entries, "OEBPS/chapter-3.xhtml");
  EXPECT_TRUE(chapter.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n"));
  EXPECT_NE(chapter.find("<title>Three</title>"), std::string::npos);
  // The reference and its note link to each other across two files. The anchors ref-1 and fn-1
  // carry the note number, while the id "d-1" does not appear in them.
  EXPECT_NE(chapter.find("<sup><a id=\"ref-1\" href=\"notes.xhtml#fn-1\" epub:type=\"noteref\" role=\"doc-noteref\">1</a></sup>"),
            std::string::npos);
  const std::string& notes = part(entries, "OEBPS/notes.xhtml");
  EXPECT_NE(notes.find("<title>Notes</title>"), std::string::npos);
  EXPECT_NE(notes.find("<li id=\"fn-1\" epub:type=\"endnote\"><p>N <a href=\"chapter-3.xhtml#ref-1\" role=\"doc-backlink\""),
            std::string::npos);
  EXPECT_NE(part(entries, "OEBPS/title.xhtml").find("<title>Untitled</title>"), std::string::npos);
  // A fixed text width must not reach the EPUB style sheet, since the reading program lays out the
  // page.
  EXPECT_EQ(part(entries, "OEBPS/style.css").find("max-width: 36em"), std::string::npos);
}

TEST(EpubWrite, IndonesianLabelsAndFlatDepth) {
  Book book = plain_book({Division{std::nullopt, {Chapter{"Satu", {Scene{"d", {para({text_inline("a"),
                              Inline{.kind = InlineKind::note, .id = "d-1", .n = 1}})}}}}}}});
  // Here "id" is the language code for Indonesian; it selects the headings of the contents and
  // notes pages and is written as xml:lang.
  book.lang = "id";
  book.notes = {Note{"d-1", {para({text_inline("N")})}, 1}};
  const auto entries = entries_of(book);
  EXPECT_NE(part(entries, "OEBPS/nav.xhtml").find("<title>Daftar Isi</title>"), std::string::npos);
  EXPECT_NE(part(entries, "OEBPS/notes.xhtml").find("<title>Catatan</title>"), std::string::npos);
  EXPECT_NE(part(entries, "OEBPS/toc.ncx").find("<meta name=\"dtb:depth\" content=\"1\"/>"), std::string::npos);
  EXPECT_NE(part(entries, "OEBPS/content.opf").find("xml:lang=\"id\""), std::string::npos);
}

}  // namespace
}  // namespace vorin
