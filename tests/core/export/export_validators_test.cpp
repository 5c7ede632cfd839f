/*
 * Writes complete books as EPUB and HTML and hands them to an external checking script. Two inputs
 * are used, a large English one that mixes many kinds of content and a small Indonesian one. Each
 * passes through build_book, embed_pictures and the writer for its format, and the script runs
 * once at the end over the folder of results.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/export/build_book.hpp"
#include "core/export/embed_pictures.hpp"
#include "core/export/epub_write.hpp"
#include "core/export/html_page_write.hpp"
#include "core/files/disk_fs.hpp"
#include "support/picture_fixtures.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

// A chapter of documents d<k>, each given as its Markdown.
PlannedChapter chapter(std::optional<std::string> title, std::vector<std::string> texts, CompileInput& input) {
  PlannedChapter planned{std::move(title), {}};
  for (std::string& text : texts) {
    // The number comes from the texts already in input, so ids stay unique across chapters only if
    // they share the same input. The returned plan must go into that input too, as its ids are
    // looked up there.
    const std::string id = "d" + std::to_string(input.texts.size() + 1);
    input.texts[id] = std::move(text);
    input.paths[id] = "manuscript/" + id + ".md";
    planned.doc_ids.push_back(id);
  }
  return planned;
}

// Parts, chapters outside parts, untitled chapters, notes cited twice, from
// notes and in link text, unsafe links, marked changes, kept comments and one
// picture of each format (BMP and TIFF bytes under names that pictures take).
CompileInput full_book() {
  CompileInput input;
  input.project_id = "fixture-full";
  // The ampersand here and the angle brackets in the author must be escaped in the output, or the
  // files would not be well-formed.
  input.title = "Fish & Chips";
  input.lang = "en";
  input.author = "Ann <Writer>";
  input.suggestions = CompileSuggestions::marked;
  input.comments = CompileComments::keep;
  // The documents lie in manuscript/, so the paths need "../" to reach _assets. The last two
  // pictures, one missing and one on the web, are there to be skipped.
  const std::string pictures =
      "![A PNG](../_assets/p.png) ![A JPEG](../_assets/j.jpg)\n\n![A GIF](../_assets/g.gif)\n\n"
      "![A WebP](../_assets/w.webp)\n\n![](../_assets/bmp.png)\n\n![A TIFF](../_assets/tiff.webp)\n\n"
      "![Missing](../_assets/none.png) ![Web](https://example.org/x.png)\n";
  // Items in a braced list are evaluated from left to right, so the scenes of Arrival become d1
  // and d2 and the picture chapter becomes d3.
  input.plan.push_back(PlannedDivision{
      "Part One",
      {chapter("Arrival",
               {"# Inner heading\n\nHello *world* & <friends>. A note[^a] and again[^a].\n\n"
                "See [the map[^m]](https://example.org/map) and <https://example.org/auto>, "
                "[a *styled[^m] link*](https://example.org/page.html), [bad](javascript:alert(1)) and [tab](java&#9;script:alert(1)).\n\n"
                "[^a]: Note A cites another[^m].\n\n[^m]: The map note with **bold**.\n\n"
                "> A quote\n> with a line\n\n1. one\n2. two\n\n- bullet\n\n4. four\n\n```\ncode <here>\n```\n",
                "Second scene: {++added++} {--gone--} {~~old~>new~~} {==marked==}{>>a comment<<} and {>>a point<<}.\n\n"
                "***\n\nAfter a break.  \nHard break.\n"},
               input),
       chapter(std::nullopt, {pictures}, input)}});
  // An untitled division puts its chapter outside any part; the next one adds a chapter that has
  // no title either.
  input.plan.push_back(PlannedDivision{std::nullopt, {chapter("Coda", {"The end[^z].\n\n[^z]: Last note.\n"}, input)}});
  input.plan.push_back(PlannedDivision{std::nullopt, {chapter(std::nullopt, {"Untitled text.\n"}, input)}});
  return input;
}

CompileInput indonesian_book() {
  CompileInput input;
  input.project_id = "fixture-id";
  input.title = "Buku Saya";
  input.lang = "id";
  // The same note is cited twice, so the links back from it must lead to two different places.
  input.plan.push_back(PlannedDivision{std::nullopt, {chapter("Satu", {"Halo[^1] dunia[^1].\n\n[^1]: Catatan.\n"}, input)}});
  input.plan.push_back(PlannedDivision{std::nullopt, {chapter(std::nullopt, {"Tanpa judul.\n"}, input)}});
  return input;
}

TEST(ExportValidators, WrittenBooksPassTheirCheckers) {
  test::TempDir project;
  std::filesystem::create_directories(project / "_assets");
  test::write_file(project / "_assets/p.png", test::make_png(8, 6, true));
  test::write_file(project / "_assets/j.jpg", test::make_jpeg(8, 6));
  test::write_file(project / "_assets/g.gif", test::tiny_gif());
  test::write_file(project / "_assets/w.webp", test::make_webp(8, 6, true));
  test::write_file(project / "_assets/bmp.png", test::make_bmp(8, 6));
  test::write_file(project / "_assets/tiff.webp", test::make_tiff(8, 6, true));
  const ProjectFiles files = project_files_new(make_disk_fs(), project.path());

  test::TempDir out;
  CompilePreset preset;
  // The quotation marks in the font name check that it is escaped where it is written into a
  // style.
  preset.font = "Liberation \"Serif\"";
  struct Fixture { std::string name; CompileInput input; };
  for (const Fixture& fixture : {Fixture{"full", full_book()}, Fixture{"indonesian", indonesian_book()}}) {
    for (CompileFormat format : {CompileFormat::epub, CompileFormat::html}) {
      // Built anew for each format, as embed_pictures changes the book and its result depends on
      // the format.
      Book book = build_book(fixture.input, true, {});
      embed_pictures(book, files, format);
      if (fixture.name == "full") {
        // Six pictures exist in the project, one per format, and the two others in the text are
        // skipped. The Indonesian book has none, so it is left out of this check.
        EXPECT_EQ(book.image_files.size(), 6u);
        EXPECT_EQ(book.images_skipped, 2u);
      }
      if (format == CompileFormat::epub) {
        auto bytes = epub_write(book, preset, "2026-12-16T18:14:51Z");
        // Ends the test here if writing failed, because the next line reads the bytes.
        ASSERT_TRUE(bytes) << bytes.error().message();
        test::write_file(out / (fixture.name + ".epub"), *bytes);
      } else {
        test::write_file(out / (fixture.name + ".html"), html_page_write(book, preset));
      }
    }
  }
  // VORIN_SOURCE_DIR has to be defined by the build; it lets the script be found whatever folder
  // the test runs in.
  const std::string check = std::string(VORIN_SOURCE_DIR) + "/tests/data/export/check_books.sh";
  // The single quotes keep a path with spaces together as one argument.
  const std::string command = "bash '" + check + "' '" + out.path().string() + "'";
  // Runs after both loops, when all four books are in the folder. A status other than zero fails
  // the test, so bash and whatever the script calls must be present.
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

}  // namespace
}  // namespace vorin
