/*
 * Checks the parts that docx_package_parts makes from a book and a preset, read straight from the
 * list of entries so that nothing has to be unpacked. Short marked text goes through build_book,
 * the book becomes a Package, and the values an XPath finds in one part are compared with an exact
 * list, so that order counts as well as content. Package parses a part anew on each read, and one
 * that is not well-formed fails the test there. The text area and the numbering of changes are
 * also checked by calling their functions directly.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "core/export/docx_body.hpp"
#include "core/export/docx_writer.hpp"
#include "export_test_books.hpp"

namespace vorin {
namespace {

CompilePreset docx_preset() {
  CompilePreset preset;
  preset.format = CompileFormat::docx;
  preset.font = "Liberation Serif";
  preset.page = PageSize::a5;
  return preset;
}

// The parts of one package with lookups by name. values copies the strings out of the document it
// parses, so its result stays usable after that document is gone.
struct Package {
  std::vector<ZipEntry> parts;

  // Returns a pointer into parts, null when no part has the name; it stays good only while parts
  // is unchanged.
  const ZipEntry* find(std::string_view name) const {
    for (const ZipEntry& part : parts)
      if (part.name == name) return &part;
    return nullptr;
  }
  bool has(std::string_view name) const { return find(name) != nullptr; }
  std::string text(std::string_view name) const {
    const ZipEntry* part = find(name);
    return part ? part->bytes : std::string();
  }
  // The part read as XML; a part that is not well-formed fails the test.
  pugi::xml_document xml(std::string_view name) const {
    // A missing part comes as empty text, which has no document element, so it fails here just
    // like a malformed one. parse_ws_pcdata keeps text made only of spaces, without which a run
    // holding a single space would be read as empty.
    pugi::xml_document doc;
    const std::string data = text(name);
    pugi::xml_parse_result result = doc.load_buffer(data.data(), data.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    EXPECT_TRUE(result) << name << ": " << result.description();
    return doc;
  }
  // An XPath may select attributes or elements: an attribute gives its value, an element its own
  // text. No match gives an empty list, which a test can compare with just as well.
  std::vector<std::string> values(std::string_view name, const char* xpath) const {
    pugi::xml_document doc = xml(name);
    std::vector<std::string> out;
    for (const pugi::xpath_node& node : doc.select_nodes(xpath))
      out.push_back(node.attribute() ? node.attribute().value() : node.node().text().get());
    return out;
  }
};

Package package_of(const Book& book, const CompilePreset& preset = docx_preset()) {
  return Package{docx_package_parts(book, preset)};
}

Package package_of_text(const std::string& text, CompileSuggestions suggestions = CompileSuggestions::accept,
                        CompileComments comments = CompileComments::drop,
                        const CompilePreset& preset = docx_preset()) {
  return package_of(build_book(input_of_chapters({{"One", text}}, suggestions, comments), false, {}), preset);
}

using Strings = std::vector<std::string>;

TEST(DocxWriter, EveryPartIsWellFormedAndListed) {
  // Names, titles, font, link and text all carry characters that XML reserves, so one missed
  // escape shows up as a part that does not parse or as a changed string.
  Book book = build_book(input_of_chapters({{"A <&> \"title\"", "Text & &lt;b&gt;not markup&lt;/b&gt;[^n] {>>note<<}\n\n"
                                                                "[^n]: A [link](http://x.org/?a=1&b=\"2\")."}},
                                           CompileSuggestions::marked, CompileComments::keep),
                         true, {});
  book.author = "Ann <Lee> & \"Co\"";
  book.title = "T <&> \"q\"";
  CompilePreset preset = docx_preset();
  preset.running_heads = true;
  preset.font = "Font \"&\" <x>";
  Package package = package_of(book, preset);
  for (const ZipEntry& part : package.parts) {
    if (part.name.ends_with(".xml") || part.name.ends_with(".rels")) package.xml(part.name);
    EXPECT_TRUE(part.deflate) << part.name;
  }
  const std::string types = package.text("[Content_Types].xml");
  for (std::string part : {"document", "styles", "settings", "footnotes", "comments", "header1"})
    EXPECT_NE(types.find("/word/" + part + ".xml\""), std::string::npos) << part;

  // The entities in the source text come back as literal brackets, so they must be escaped again
  // as text and not become markup. The comment's text is absent here, and the final space is the
  // one that stood between note and comment.
  EXPECT_EQ(package.values("word/document.xml", "//w:t"),
            (Strings{"T <&> \"q\"", "Ann <Lee> & \"Co\"", "A <&> \"title\"", "Text & <b>not markup</b>", " "}));
  EXPECT_EQ(package.values("word/comments.xml", "//w:comment/@w:author"), (Strings{"Ann <Lee> & \"Co\""}));
  EXPECT_EQ(package.values("word/_rels/footnotes.xml.rels", "//@Target"), (Strings{"http://x.org/?a=1&b=%222%22"}));
  EXPECT_EQ(package.values("word/styles.xml", "//w:docDefaults//w:rFonts/@w:ascii"), (Strings{"Font \"&\" <x>"}));
  // The head takes the last word of the author's name, here "Co" with its quotes; the 1 is the
  // text held for the page number field.
  EXPECT_EQ(package.values("word/header1.xml", "//w:t"), (Strings{"\"Co\" / T <&> \"q\" / ", "1"}));
  EXPECT_EQ(package.values("docProps/core.xml", "//dc:title"), (Strings{"T <&> \"q\""}));
}

TEST(DocxWriter, PageSizeAndTextArea) {
  // Sizes are in twips, 1440 to the inch: trade is 8640 by 12960, which is 6 by 9 inches, and the
  // left margin is one inch.
  struct Case { PageSize page; std::string width; std::string height; };
  for (const Case& c : std::vector<Case>{{PageSize::a5, "8391", "11906"}, {PageSize::a4, "11906", "16838"},
                                         {PageSize::letter, "12240", "15840"}, {PageSize::trade, "8640", "12960"}}) {
    CompilePreset preset = docx_preset();
    preset.page = c.page;
    Package package = package_of_text("x", CompileSuggestions::accept, CompileComments::drop, preset);
    EXPECT_EQ(package.values("word/document.xml", "//w:pgSz/@w:w"), Strings{c.width});
    EXPECT_EQ(package.values("word/document.xml", "//w:pgSz/@w:h"), Strings{c.height});
    EXPECT_EQ(package.values("word/document.xml", "//w:pgMar/@w:left"), Strings{"1440"});
  }
  Book book;
  DocxBookState state = docx_book_state(book, docx_preset());
  // The state counts in points, 20 twips each, and takes a margin from both sides: (8391 - 2880) /
  // 20 = 275.55 and (11906 - 2880) / 20 = 451.3.
  EXPECT_DOUBLE_EQ(state.text_width, 275.55);
  EXPECT_DOUBLE_EQ(state.text_height, 451.3);
}

TEST(DocxWriter, PicturesAreSizedNumberedAndTyped) {
  Book book = build_book(input_of_chapters({{"One", "![wide](_assets/a.png)\n\n![](_assets/b.jpg)\n\n"
                                                    "![again](_assets/a.png)\n\n![gone](_assets/c.png)"}}),
                         false, {});
  // A picture without an asset is left out, so c.png is cleared to stand for a missing file, while
  // the rest use their source path as the key into image_files.
  walk_book_images(book, [](Block& image) {
    if (image.src == "_assets/c.png") image.asset.reset();
    else image.asset = image.src;
  });
  book.image_files["_assets/a.png"] = ImageFile{"a.png", "\x89PNG-bytes", "image/png", 3000, 1000};
  book.image_files["_assets/b.jpg"] = ImageFile{"b.jpg", "\xFF\xD8\xFF-bytes", "image/jpeg", 300, 3000};
  Package package = package_of(book);
  // Lengths are in EMU, 12700 to the point. The 3000 by 1000 picture is cut to the text width,
  // 275.55 * 12700 = 3499485, with a third of that as height. The 300 by 3000 one is held to six
  // tenths of the text height, 451.3 * 0.6 * 12700 = 3438906, with a tenth of that as width.
  EXPECT_EQ(package.values("word/document.xml", "//wp:extent/@cx"), (Strings{"3499485", "343891", "3499485"}));
  EXPECT_EQ(package.values("word/document.xml", "//wp:extent/@cy"), (Strings{"1166495", "3438906", "1166495"}));
  // Each picture uses two numbers, one for wp:docPr and the next for pic:cNvPr, so the two sets do
  // not collide; the figure name takes the first.
  EXPECT_EQ(package.values("word/document.xml", "//wp:docPr/@id"), (Strings{"1", "3", "5"}));
  EXPECT_EQ(package.values("word/document.xml", "//wp:docPr/@name"), (Strings{"Figure 1", "Figure 3", "Figure 5"}));
  EXPECT_EQ(package.values("word/document.xml", "//pic:cNvPr/@id"), (Strings{"2", "4", "6"}));
  // Captions in italics from the alternative text; the missing picture leaves nothing.
  EXPECT_EQ(package.values("word/document.xml", "//w:r[w:rPr/w:i]/w:t"), (Strings{"wide", "again"}));
  EXPECT_EQ(package.values("word/_rels/document.xml.rels", "//Relationship[@Type='http://schemas.openxmlformats.org/"
                                                           "officeDocument/2006/relationships/image']/@Target"),
            (Strings{"media/a.png", "media/b.jpg"}));
  ASSERT_TRUE(package.has("word/media/b.jpg"));
  EXPECT_FALSE(package.find("word/media/b.jpg")->deflate);
  EXPECT_EQ(package.text("word/media/a.png"), "\x89PNG-bytes");
  EXPECT_EQ(package.values("[Content_Types].xml", "//Override[starts-with(@PartName, '/word/media/')]/@ContentType"),
            (Strings{"image/png", "image/jpeg"}));
}

TEST(DocxWriter, AuthorOnChangesCommentsAndRunningHead) {
  struct Case { std::optional<std::string> author; std::string marked_by; std::string head; };
  // Without an author the marks carry Vorin. A given name is used on them unchanged, even when
  // blank, but the head uses only its last word: trailing spaces are passed over, a blank name
  // leaves the author out, and U+3000 and U+00A0 separate words like a plain space.
  for (const Case& c : std::vector<Case>{{std::nullopt, "Vorin", "My Book / "},
                                         {"Ann Mary  Lee ", "Ann Mary  Lee ", "Lee / My Book / "},
                                         {"   ", "   ", "My Book / "},
                                         {"Ann\u3000Lee\u00A0", "Ann\u3000Lee\u00A0", "Lee / My Book / "}}) {
    Book book = build_book(input_of_chapters({{"One", "a {++b++} {==c==}{>>d<<}"}}, CompileSuggestions::marked,
                                             CompileComments::keep),
                           false, {});
    book.author = c.author;
    CompilePreset preset = docx_preset();
    preset.running_heads = true;
    Package package = package_of(book, preset);
    EXPECT_EQ(package.values("word/document.xml", "//w:ins/@w:author"), Strings{c.marked_by});
    EXPECT_EQ(package.values("word/comments.xml", "//w:comment/@w:author"), Strings{c.marked_by});
    EXPECT_EQ(package.values("word/header1.xml", "//w:t"), (Strings{c.head, "1"}));
    EXPECT_EQ(package.values("word/header1.xml", "//w:instrText"), Strings{" PAGE "});
  }
}

TEST(DocxWriter, HeaderFooterAndTitlePage) {
  struct Case { bool running_heads; bool page_numbers; bool title_page; Strings references; bool title_pg; };
  // With running heads the page number stands in the header, so asking for page numbers too adds
  // no footer. A title page brings first-page references and w:titlePg, which belong together:
  // without w:titlePg a word processor ignores the first-page references.
  for (const Case& c : std::vector<Case>{
           {false, false, true, {}, false},
           {true, false, true, {"header:default", "header:first"}, true},
           {true, true, false, {"header:default"}, false},
           {false, true, true, {"footer:default", "header:first", "footer:first"}, true},
           {false, true, false, {"footer:default"}, false},
       }) {
    CompilePreset preset = docx_preset();
    preset.running_heads = c.running_heads;
    preset.page_numbers = c.page_numbers;
    Book book = build_book(input_of_chapters({{"One", "x"}}), c.title_page, {});
    Package package = package_of(book, preset);
    pugi::xml_document doc = package.xml("word/document.xml");
    Strings references;
    for (const pugi::xpath_node& node : doc.select_nodes("//w:sectPr/*[@w:type]")) {
      std::string kind = std::string(node.node().name()) == "w:headerReference" ? "header" : "footer";
      references.push_back(kind + ":" + node.node().attribute("w:type").value());
    }
    EXPECT_EQ(references, c.references) << c.running_heads << c.page_numbers << c.title_page;
    EXPECT_EQ(!doc.select_nodes("//w:titlePg").empty(), c.title_pg);
    if (c.page_numbers && !c.running_heads) {
      EXPECT_EQ(package.values("word/footer1.xml", "//w:instrText"), Strings{" PAGE "});
      EXPECT_EQ(package.values("word/footer1.xml", "//w:jc/@w:val"), Strings{"center"});
    }
  }
}

TEST(DocxWriter, ChaptersPartsAndParagraphs) {
  CompileInput input = input_of_chapters({});
  input.plan = {{std::string("Part One"), {PlannedChapter{std::string("Start"), {"a", "b"}}, PlannedChapter{std::nullopt, {"c"}}}}};
  input.texts = {{"a", "First.\n\nSecond.\n\n##### Deep\n\nThird."},
                 {"b", "> Quoted.\n\nAfter quote."},
                 {"c", "```\nline 1\n\nline 3\n```\n\nAfter code."}};
  input.author = "Ann";
  Book book = build_book(input, true, {});
  Package package = package_of(book);
  pugi::xml_document doc = package.xml("word/document.xml");
  // Each body paragraph becomes one line: style, page break, indents, alignment, a code mark when
  // Courier New is used, then the text. One comparison thus covers order and layout.
  Strings layout;
  for (const pugi::xpath_node& node : doc.select_nodes("//w:body/w:p")) {
    const pugi::xml_node p = node.node();
    std::string line = p.select_node("w:pPr/w:pStyle/@w:val").attribute().value();
    if (p.select_node("w:pPr/w:pageBreakBefore")) line += " break";
    if (auto ind = p.select_node("w:pPr/w:ind")) {
      for (auto attribute : ind.node().attributes()) line += std::string(" ") + attribute.name() + "=" + attribute.value();
    }
    if (auto jc = p.select_node("w:pPr/w:jc/@w:val")) line += std::string(" ") + jc.attribute().value();
    std::string text;
    for (const pugi::xpath_node& t : p.select_nodes(".//w:t")) text += t.node().text().get();
    if (p.select_node(".//w:rFonts[@w:ascii='Courier New']")) line += " code";
    layout.push_back(line + " | " + text);
  }
  // Only "Second." gets the first-line indent, because it follows another body paragraph; text
  // after a heading, quote or code starts flush. The untitled chapter has no heading to carry its
  // page break, so an empty paragraph does. A code block gives one paragraph per line, the blank
  // line included, and a fifth-level heading takes Heading3.
  EXPECT_EQ(layout, (Strings{
                        "Title | My Book",
                        " center | Ann",
                        "Heading1 break | Part One",
                        "Heading2 break | Start",
                        "BodyText | First.",
                        "BodyText w:firstLine=720 | Second.",
                        "Heading3 | Deep",
                        "BodyText | Third.",
                        "BodyText center | #",
                        "BodyText w:left=720 | Quoted.",
                        "BodyText | After quote.",
                        "BodyText break | ",
                        "BodyText code | line 1",
                        "BodyText code | ",
                        "BodyText code | line 3",
                        "BodyText | After code.",
                    }));

  CompilePreset spaced = docx_preset();
  spaced.paragraphs = CompileParagraphs::spaced;
  Package spaced_package = package_of(book, spaced);
  // Spaced paragraphs are set apart by w:spacing in place of the first-line indent. Headings, the
  // # mark and code lines have none of their own, and the quote keeps its left indent of 720.
  EXPECT_EQ(spaced_package.values("word/document.xml", "//w:p[w:pPr/w:spacing]//w:t"),
            (Strings{"First.", "Second.", "Third.", "Quoted.", "After quote.", "After code."}));
  EXPECT_EQ(spaced_package.values("word/document.xml", "//w:ind/@w:left"), Strings{"720"});
  EXPECT_TRUE(spaced_package.values("word/document.xml", "//w:ind/@w:firstLine").empty());

  // Chapters only: chapter titles take the first level.
  Package chapters = package_of_text("x");
  EXPECT_EQ(chapters.values("word/document.xml", "//w:pStyle/@w:val")[0], "Heading1");
}

TEST(DocxWriter, Styles) {
  Package package = package_of_text("x");
  pugi::xml_document doc = package.xml("word/styles.xml");
  auto style = [&](const char* id) {
    return doc.select_node((std::string("//w:style[@w:styleId='") + id + "']").c_str()).node();
  };
  // Line spacing counts in 240ths of a line, so 480 is double; font sizes count in half-points, so
  // 40 is 20 points and 28 is 14. Outline levels start at 0.
  EXPECT_EQ(std::string(style("BodyText").select_node("w:pPr/w:spacing/@w:line").attribute().value()), "480");
  EXPECT_EQ(std::string(style("Title").select_node("w:rPr/w:sz/@w:val").attribute().value()), "40");
  EXPECT_EQ(std::string(style("Heading2").select_node("w:rPr/w:szCs/@w:val").attribute().value()), "28");
  EXPECT_EQ(std::string(style("Heading3").select_node("w:pPr/w:jc/@w:val").attribute().value()), "left");
  EXPECT_EQ(std::string(style("Heading1").select_node("w:pPr/w:outlineLvl/@w:val").attribute().value()), "0");
  EXPECT_EQ(std::string(style("Heading1").select_node("w:next/@w:val").attribute().value()), "BodyText");
  EXPECT_EQ(std::string(style("FootnoteReference").select_node("w:rPr/w:vertAlign/@w:val").attribute().value()),
            "superscript");
  EXPECT_EQ(std::string(style("BodyText").select_node("w:rPr/w:rFonts/@w:cs").attribute().value()),
            "Liberation Serif");
}

TEST(DocxWriter, Footnotes) {
  Package package = package_of_text(
      "One[^a] two[^b] again[^a].\n\n[^a]: Note a cites itself[^a] and c[^c].\n\n[^b]: Note b.\n\n[^c]: Note c.");
  // Note c, first cited inside note a, gets its reference at the end of the scene: a footnote holds
  // no footnote, and the word processor numbers it 3 as the book does.
  EXPECT_EQ(package.values("word/document.xml", "//w:footnoteReference/@w:id"), (Strings{"1", "2", "3"}));
  // The second citation of note a is a plain 1 in the reference style, as a second
  // w:footnoteReference would make the word processor count a new note.
  EXPECT_EQ(package.values("word/document.xml", "//w:r[w:rPr/w:rStyle/@w:val='FootnoteReference']/w:t"),
            (Strings{"1"}));
  EXPECT_EQ(package.values("word/document.xml", "//w:p[last()-0]/w:r[last()]/w:footnoteReference/@w:id"),
            (Strings{"3"}));
  // Ids -1 and 0 belong to two special entries that settings.xml names too, so the book's notes
  // begin at 1 and the filters below ask for ids above 0.
  EXPECT_EQ(package.values("word/footnotes.xml", "//w:footnote/@w:id"), (Strings{"-1", "0", "1", "2", "3"}));
  EXPECT_EQ(package.values("word/footnotes.xml", "//w:footnote[@w:id='1']//w:t"),
            (Strings{"Note a cites itself", "1", " and c", "3", "."}));
  EXPECT_TRUE(package.values("word/footnotes.xml", "//w:footnoteReference").empty());
  EXPECT_EQ(package.values("word/footnotes.xml", "//w:footnote[@w:id='2']//w:t"), Strings{"Note b."});
  EXPECT_EQ(package.values("word/footnotes.xml", "//w:footnote[@w:id='3']//w:t"), Strings{"Note c."});
  EXPECT_EQ(package.values("word/footnotes.xml", "//w:footnote[@w:id>0]/w:p/w:pPr/w:rPr/w:sz/@w:val"),
            (Strings{"20", "20", "20"}));
  EXPECT_EQ(package.values("word/footnotes.xml", "//w:footnote[@w:id>0]/w:p/w:r[1]/w:footnoteRef/../w:rPr/w:sz/@w:val"),
            (Strings{"20", "20", "20"}));
  EXPECT_EQ(package.values("word/settings.xml", "//w:footnotePr/w:footnote/@w:id"), (Strings{"-1", "0"}));
  EXPECT_FALSE(package.has("word/comments.xml"));
}

TEST(DocxWriter, CommentsAndChanges) {
  // Three comments in the body, one more inside a note. The comments are
  // numbered after the one footnote (2 to 4), the changes after the comments.
  Package package = package_of_text(
      "{==a==}{>>one<<} {++b++} {>>two<<} {~~c~>d~~}[^n] {--e--} {>>three<<}\n\n[^n]: N {++f++} {>>in note<<} {--g--}.",
      CompileSuggestions::marked, CompileComments::keep);
  EXPECT_EQ(package.values("word/comments.xml", "//w:comment/@w:id"), (Strings{"2", "3", "4"}));
  EXPECT_EQ(package.values("word/comments.xml", "//w:comment//w:t"), (Strings{"one", "two", "three"}));
  EXPECT_EQ(package.values("word/comments.xml", "//w:comment/@w:date"), Strings{});
  EXPECT_EQ(package.values("word/document.xml", "//w:commentRangeStart/@w:id"), (Strings{"2", "3", "4"}));
  EXPECT_EQ(package.values("word/document.xml", "//w:commentReference/@w:id"), (Strings{"2", "3", "4"}));
  EXPECT_EQ(package.values("word/document.xml", "//w:footnoteReference/@w:id"), (Strings{"1"}));
  EXPECT_EQ(package.values("word/document.xml", "//w:commentRangeStart[@w:id='2']/following-sibling::w:r[1]/w:t"),
            Strings{"a"});
  // Changes in the document go on from the comments: b is 5, c is 6, d is 7 and e is 8. Changes in
  // notes start from the same 5 with a million added, which keeps them clear of the ids in the
  // document.
  EXPECT_EQ(package.values("word/document.xml", "//*[self::w:ins or self::w:del]/@w:id"), (Strings{"5", "6", "7", "8"}));
  EXPECT_EQ(package.values("word/document.xml", "//w:del//w:delText"), (Strings{"c", "e"}));
  EXPECT_EQ(package.values("word/document.xml", "//w:ins//w:t"), (Strings{"b", "d"}));
  EXPECT_EQ(package.values("word/footnotes.xml", "//*[self::w:ins or self::w:del]/@w:id"), (Strings{"1000005", "1000006"}));
  // The comment inside the note is dropped, leaving the spaces on both its sides, and the deleted
  // g is not a w:t.
  EXPECT_EQ(package.values("word/footnotes.xml", "//w:t"), (Strings{"N ", "f", " ", " ", "."}));
  EXPECT_TRUE(package.values("word/footnotes.xml", "//w:commentRangeStart").empty());
  for (const ZipEntry& part : package.parts) EXPECT_EQ(part.bytes.find("w:date"), std::string::npos) << part.name;

  // Note n is never cited, so it takes no number and its change does not show in the document;
  // with no comments either, the changes start at 1.
  Package no_comments = package_of_text("{++b++} {--c--}\n\n[^n]: {++d++}", CompileSuggestions::marked,
                                        CompileComments::keep);
  EXPECT_EQ(no_comments.values("word/document.xml", "//*[self::w:ins or self::w:del]/@w:id"), (Strings{"1", "2"}));
  EXPECT_FALSE(no_comments.has("word/comments.xml"));
  EXPECT_EQ(no_comments.text("[Content_Types].xml").find("comments"), std::string::npos);
  EXPECT_EQ(no_comments.text("word/_rels/document.xml.rels").find("comments"), std::string::npos);
}

TEST(DocxWriter, LinksCollectTheirRuns) {
  Package package = package_of_text("[see {++more++}{--less--} *here*](<https://example.org/a b>) and <http://x.org>",
                                    CompileSuggestions::marked);
  // Changes are settled inside a link even when suggestions are marked: the inserted "more" is
  // plain link text and "less" is gone. Each of the five runs has its own underline.
  EXPECT_EQ(package.values("word/document.xml", "//w:hyperlink//w:t"), (Strings{"see ", "more", " ", "here", "http://x.org"}));
  EXPECT_TRUE(package.values("word/document.xml", "//w:hyperlink//w:ins").empty());
  EXPECT_TRUE(package.values("word/document.xml", "//w:delText").empty());
  EXPECT_EQ(package.values("word/document.xml", "//w:hyperlink//w:color/@w:val")[0], "1F4E79");
  EXPECT_EQ(package.values("word/document.xml", "//w:hyperlink//w:u/@w:val").size(), 5u);
  EXPECT_EQ(package.values("word/_rels/document.xml.rels", "//Relationship[@TargetMode='External']/@Target"),
            (Strings{"https://example.org/a%20b", "http://x.org"}));

  // A comment in link text keeps its anchor inside the link, so the comment is not left without a place.
  Package commented = package_of_text("[a {==b==}{>>c<<}](http://x.org)", CompileSuggestions::accept,
                                      CompileComments::keep);
  EXPECT_EQ(commented.values("word/document.xml", "//w:hyperlink/w:commentRangeStart/@w:id"), Strings{"1"});
  EXPECT_EQ(commented.values("word/document.xml", "//w:hyperlink//w:commentReference/@w:id"), Strings{"1"});
  EXPECT_EQ(commented.values("word/comments.xml", "//w:comment//w:t"), Strings{"c"});
}

TEST(DocxWriter, Lists) {
  Package package = package_of_text("3. three\n4. four\n5. five\n\nAfter.\n\n- a\n-\n- c");
  pugi::xml_document doc = package.xml("word/document.xml");
  Strings texts;
  for (const pugi::xpath_node& node : doc.select_nodes("//w:body/w:p[position()>1]")) {
    std::string text;
    for (pugi::xml_node run : node.node().children("w:r")) {
      for (pugi::xml_node child : run.children()) {
        if (std::string(child.name()) == "w:t") text += child.text().get();
        if (std::string(child.name()) == "w:tab") text += "\\t";
      }
    }
    texts.push_back(text);
  }
  // Numbers and bullets are written as text followed by a tab, so the first list keeps its start
  // at 3. The empty item leaves no paragraph.
  EXPECT_EQ(texts, (Strings{"3.\\tthree", "4.\\tfour", "5.\\tfive", "After.", "•\\ta", "•\\tc"}));
  EXPECT_EQ(package.values("word/document.xml", "//w:p[.//w:t='After.']/w:pPr/w:ind/@w:firstLine"), Strings{});
}

TEST(DocxWriter, NumbersRevisionsInTextOrder) {
  // Old ids are replaced whatever they held, counting from 7 in text order. The last tag is cut
  // off inside its id, and the text from there to the end is taken as the old value, so x becomes
  // 9.
  EXPECT_EQ(docx_number_revisions("<w:del w:id=\"0\"/><w:ins w:id=\"9\"><w:ins w:id=\"x", 7),
            "<w:del w:id=\"7\"/><w:ins w:id=\"8\"><w:ins w:id=\"9");
  EXPECT_EQ(docx_number_revisions("no changes", 1), "no changes");
}

}  // namespace
}  // namespace vorin
