// Written DOCX files checked by outside tools: xmllint reads every XML part,
// LibreOffice converts each file to PDF, and the PDF's text shows the body
// and the footnotes in order (tests/data/export/docx_check.py).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "core/export/docx_writer.hpp"
#include "core/export/embed_pictures.hpp"
#include "core/files/disk_fs.hpp"
#include "export_test_books.hpp"
#include "support/picture_fixtures.hpp"
#include "support/shell_output.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

// One document to check: name becomes the file name of both the .docx and its .expect list, so it
// must be unique among the fixtures, or a later one overwrites an earlier one.
struct Fixture {
  std::string name;
  Book book;
  CompilePreset preset;
  std::vector<std::string> expect;  // texts the page shows, in order
};

CompilePreset docx_preset() {
  CompilePreset preset;
  preset.format = CompileFormat::docx;
  preset.font = "DejaVu Serif";
  return preset;
}

// Builds a book of one chapter titled Opening, without a title page. The defaults accept
// suggestions and drop comments, so a fixture about either passes its own setting.
Book book_of(const std::string& text, CompileSuggestions suggestions = CompileSuggestions::accept,
             CompileComments comments = CompileComments::drop) {
  return build_book(input_of_chapters({{"Opening", text}}, suggestions, comments), false, {});
}

// Here project is the _assets folder itself, which must already exist; its parent serves as the
// project root when the pictures are embedded.
std::vector<Fixture> fixtures(const std::filesystem::path& project) {
  std::vector<Fixture> out;

  CompileInput parts = input_of_chapters({});
  parts.author = "Ann Mary Lee";
  // The plan and the texts meet through scene ids: a and b share Chapter One, which is why a #
  // stands between their texts in the expected list. The epilogue sits in a part without a title.
  parts.plan = {{std::string("Part One"),
                 {PlannedChapter{std::string("Chapter One"), {"a", "b"}}, PlannedChapter{std::string("Chapter Two"), {"c"}}}},
                {std::nullopt, {PlannedChapter{std::string("Epilogue"), {"d"}}}}};
  parts.texts = {{"a", "First scene."}, {"b", "Second scene."}, {"c", "Third scene."}, {"d", "The end."}};
  CompilePreset heads = docx_preset();
  heads.running_heads = true;
  out.push_back({"parts", build_book(parts, true, {}), heads,
                 {"My Book", "Ann Mary Lee", "Part One", "Chapter One", "First scene.", "#", "Second scene.",
                  "Chapter Two", "Third scene.", "Epilogue", "The end."}});

  Book untitled = build_book(input_of_chapters({{"", "Untitled one."}, {"", "Untitled two."}}), false, {});
  // Resetting the title leaves the chapter with none at all, rather than with an empty string.
  // Index 0 relies on every division holding at least one chapter.
  for (Division& division : untitled.divisions) division.chapters[0].title.reset();
  CompilePreset numbers = docx_preset();
  numbers.page_numbers = true;
  numbers.paragraphs = CompileParagraphs::spaced;
  out.push_back({"untitled", untitled, numbers, {"Untitled one.", "Untitled two."}});

  Book indonesian = book_of("Pada suatu hari, seorang *nelayan* pergi ke laut.\n\n> Ombak besar datang.\n\n"
                            "1. satu\n2. dua");
  indonesian.lang = "id";
  out.push_back({"indonesian", indonesian, docx_preset(),
                 {"Pada suatu hari, seorang nelayan pergi ke laut.", "Ombak besar datang.", "1.", "satu", "2.", "dua"}});

  // Note a is cited twice but its text is expected once. Note c is cited inside link text, and
  // note d only inside note b, so d comes after the notes cited in the body.
  out.push_back({"notes",
                 book_of("Alpha[^a] beta[^b] gamma[^a] [see[^c]](https://example.org).\n\n[^a]: Catatan pertama.\n\n"
                         "[^b]: Second note, see[^d].\n\n[^c]: Third note.\n\n[^d]: Cited from a note."),
                 docx_preset(),
                 {"Alpha", "beta", "gamma", "see", "Catatan pertama.", "Second note, see", "Third note.", "Cited from a note."}});

  out.push_back({"changes",
                 book_of("Keep {++added++} {--removed--} {~~old~>new~~} end[^n].\n\n[^n]: Note {++grew++}.",
                         CompileSuggestions::marked),
                 docx_preset(), {"Keep", "added", "new", "end", "Note", "grew"}});

  out.push_back({"comments",
                 book_of("{==Marked==}{>>A comment & <more>.<<} text {>>point<<} after[^n].\n\n"
                         "[^n]: In a {==note==}{>>dropped<<}.",
                         CompileSuggestions::accept, CompileComments::keep),
                 docx_preset(), {"Marked", "text", "after", "In a note."}});

  // The first address has a space, an ampersand and quotes, characters that need care in a link
  // target or in XML. The page shows that link's text, but for the bare address it shows the
  // address.
  out.push_back({"links",
                 book_of("Visit [the *site*](<https://example.org/a b?x=1&y=\"2\">) or <http://example.com/>."),
                 docx_preset(), {"Visit the site or http://example.com/."}});

  // Pictures of the six formats embedded from a project folder, one also in a note.
  Book pictures = book_of("Before.\n\n![A map](_assets/map.png)\n\n![](_assets/photo.jpg)\n\n"
                          "![Tiny](_assets/dot.gif)\n\n![Web](_assets/web.webp)\n\n![Bitmap](_assets/old.bmp)\n\n"
                          "![Scan](_assets/scan.tiff)\n\nAfter[^n].\n\n[^n]: Pictured: ![In a note](_assets/map.png)");
  // Sets each picture's asset to the path written in the text, since the writer leaves out a
  // picture without one.
  walk_book_images(pictures, [](Block& image) { image.asset = image.src; });
  test::write_file(project / "map.png", test::make_png(300, 200));
  test::write_file(project / "photo.jpg", test::make_jpeg(1500, 1000));
  test::write_file(project / "dot.gif", test::tiny_gif());
  test::write_file(project / "web.webp", test::make_webp(120, 80, true));
  test::write_file(project / "old.bmp", test::make_bmp(90, 60));
  test::write_file(project / "scan.tiff", test::make_tiff(60, 90));
  // The root is the parent of _assets, so a source such as _assets/map.png resolves to the file
  // written above.
  embed_pictures(pictures, project_files_new(make_disk_fs(), project.parent_path()), CompileFormat::docx);
  // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. Zero
  // skipped means all six formats were taken.
  EXPECT_EQ(pictures.images_skipped, 0u);
  out.push_back({"pictures", pictures, docx_preset(),
                 {"Before.", "A map", "Tiny", "Web", "Bitmap", "Scan", "After", "Pictured:", "In a note"}});
  return out;
}

TEST(DocxOutsideTools, LibreOfficeConvertsEveryFixture) {
  test::TempDir dir;
  test::TempDir project;
  std::filesystem::create_directories(project / "_assets");
  for (const Fixture& fixture : fixtures(project / "_assets")) {
    Result<std::string> written = docx_write(fixture.book, fixture.preset);
    ASSERT_TRUE(written.ok()) << fixture.name << ": " << written.error().display();
    // The unnamed stream closes at the end of this statement, and expect closes at the end of each
    // pass, so both files are complete before the script starts.
    std::ofstream(dir.path() / (fixture.name + ".docx"), std::ios::binary) << *written;
    std::ofstream expect(dir.path() / (fixture.name + ".expect"));
    for (const std::string& line : fixture.expect) expect << line << "\n";
  }
  const std::string script = std::string(VORIN_SOURCE_DIR) + "/tests/data/export/docx_check.py";
  // One run of the script covers the whole folder; the quotes keep paths with spaces in one piece.
  // A status of 0 means the command ran and reported success.
  const std::string command = "/usr/bin/python3 '" + script + "' '" + dir.path().string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

// Comments kept beside footnotes: in the document LibreOffice reads (saved as
// ODT), every footnote holds its own text under its own number and every
// comment its text.
TEST(DocxOutsideTools, EveryFootnoteAndCommentSurvivesConversion) {
  const Book book =
      book_of("One{>>first remark<<} alpha[^a]. Two{>>second remark<<} bravo[^b]. "
              "Three{>>third remark<<} charlie[^c]. {++Added++} and {--gone--}[^d].\n\n"
              "[^a]: Note about alpha.\n\n[^b]: Note about bravo.\n\n[^c]: Note about charlie.\n\n"
              "[^d]: Note about the change.",
              CompileSuggestions::marked, CompileComments::keep);
  Result<std::string> written = docx_write(book, docx_preset());
  ASSERT_TRUE(written.ok()) << written.error().display();
  test::TempDir dir;
  test::write_file(dir / "notes.docx", *written);
  // soffice answers 0 also when it cannot load its source: the output must exist.
  const std::string convert = "cd '" + dir.path().string() + "' && soffice -env:UserInstallation=file://" +
                              (dir / "profile").string() +
                              " --headless --convert-to odt --outdir out notes.docx >/dev/null 2>&1";
  ASSERT_EQ(std::system(convert.c_str()), 0) << convert;
  ASSERT_TRUE(std::filesystem::is_regular_file(dir / "out/notes.odt")) << "LibreOffice did not load the document";
  const std::string content = test::shell_output("unzip -p '" + (dir / "out/notes.odt").string() + "' content.xml");

  auto plain = [](const std::string& xml) { return std::regex_replace(xml, std::regex("<[^>]*>"), ""); };
  std::vector<std::string> notes;
  // Pairs a number with the body right behind it; the lazy match ends at the first closing tag, so
  // two notes are not read as one. The dot does not match a line break, so a note has to stand on
  // one line of XML.
  const std::regex note(R"(<text:note-citation>(\d+)</text:note-citation><text:note-body>(.*?)</text:note-body>)");
  for (std::sregex_iterator it(content.begin(), content.end(), note), end; it != end; ++it)
    notes.push_back((*it)[1].str() + " " + plain((*it)[2].str()));
  EXPECT_EQ(notes, (std::vector<std::string>{"1 Note about alpha.", "2 Note about bravo.", "3 Note about charlie.",
                                             "4 Note about the change."}));
  std::vector<std::string> comments;
  // Skips what stands before the first text:p without attributes in the annotation, and takes the
  // text from there up to the annotation's end.
  const std::regex comment(R"(<office:annotation [^>]*>.*?<text:p>(.*?)</text:p></office:annotation>)");
  for (std::sregex_iterator it(content.begin(), content.end(), comment), end; it != end; ++it)
    comments.push_back(plain((*it)[1].str()));
  EXPECT_EQ(comments, (std::vector<std::string>{"first remark", "second remark", "third remark"}));
}

}  // namespace
}  // namespace vorin
