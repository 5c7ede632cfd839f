/*
 * Builds small books, blocks and inlines in memory and compares the HTML written for them with
 * exact strings. Single inlines and blocks go through html_inlines and html_blocks with a render
 * context made in the test, while whole pages go through html_page_write and are searched for
 * fragments or, for an empty book, compared in full. Expected strings hold the line feeds between
 * elements too, so a change of layout fails here just as a change of tags does.
 */
#include <gtest/gtest.h>

#include "core/export/html_escape.hpp"
#include "core/export/html_page_write.hpp"
#include "core/export/html_render.hpp"
#include "core/export/html_style_sheet.hpp"
#include "export_test_books.hpp"

namespace vorin {
namespace {

// The id is "d-" and the number, so note_mark(1) carries "d-1", the same id and number as the
// first Note in ReferencesAndBackLinks. A mark and its note have to be kept in step when either is
// changed.
Inline note_mark(uint32_t n) { return Inline{.kind = InlineKind::note, .id = "d-" + std::to_string(n), .n = n}; }
// Leaves the title at its default, which is why the anchors expected from this helper have no
// title attribute.
Inline link(std::string url, std::vector<Inline> c) { return Inline{.kind = InlineKind::link, .c = std::move(c), .url = std::move(url)}; }

// Makes a new context on each call, so nothing gathered in one case reaches the next: the first
// citation of note 1 is written as "ref-1" every time.
std::string inlines_html(const std::vector<Inline>& inlines, bool in_notes = false) {
  RenderContext context = render_context_make(false);
  context.in_notes = in_notes;
  std::string out;
  html_inlines(out, inlines, "", context);
  return out;
}

// Turns the title page off so that the body starts with the divisions; a test that wants one turns
// it on again. The title and language set here appear word for word in the page expected by
// Skeleton.
Book book_of(std::vector<Division> divisions, std::vector<Note> notes = {}) {
  Book book;
  book.title = "My Book";
  book.lang = "en";
  book.title_page = false;
  book.divisions = std::move(divisions);
  book.notes = std::move(notes);
  return book;
}

// The division gets no title of its own, so its chapter is written without a part section before
// it.
Division chapter_division(std::optional<std::string> title, std::vector<Scene> scenes) {
  return Division{std::nullopt, {Chapter{std::move(title), std::move(scenes)}}};
}

TEST(HtmlEscape, Characters) {
  // Tab, line feed, carriage return, DEL and the apostrophe pass through unchanged. The byte 01 is
  // dropped, and so are U+FFFE (ef bf be) and U+FFFF (ef bf bf), which XML does not allow, while
  // their neighbour U+FFFD (ef bf bd) stays.
  EXPECT_EQ(html_escape("a\"&<>'\t\n\r\x01\x7f\xef\xbf\xbe\xef\xbf\xbf\xef\xbf\xbd"),
            "a&quot;&amp;&lt;&gt;'\t\n\r\x7f\xef\xbf\xbd");
  struct Case { std::string lang, written; };
  // A tag that does not pass falls back to "en": here an underscore, an empty string and a length
  // of 36. The last two cases fix the limit, since 35 letters are still accepted.
  for (const Case& c : std::vector<Case>{{"pt-BR", "pt-BR"}, {"pt_BR", "en"}, {"", "en"},
                                         {std::string(36, 'a'), "en"}, {std::string(35, 'a'), std::string(35, 'a')}})
    EXPECT_EQ(export_lang(c.lang), c.written) << c.lang;
}

// Which links keep their anchor: the scheme is read after tab, line feed and
// carriage return are taken out, trimmed and lower-cased.
TEST(HtmlLinks, SchemeCheck) {
  struct Case { std::string url; bool anchored; };
  // The scheme of " JAVASCRIPT :alert(1)" trims to "javascript" and loses its anchor, while the
  // space inside "java script" stays and makes it another word. An unknown scheme such as "a:"
  // keeps its anchor, and in the example.org case only the text before the first colon counts.
  for (const Case& c : std::vector<Case>{
           {" JAVASCRIPT :alert(1)", false},
           {"javascript:alert(1)", false},
           {"java\tscript:alert(1)", false},
           {"jav\na\rscript:alert(1)", false},
           {"\tjavascript:x", false},
           {"java\x01script:x", false},
           {"vbscript:x", false},
           {"data:text/html,x", false},
           {"DaTa:x", false},
           {"mailto:x", true},
           {"page.html", true},
           {"a:b", true},
           {"https://example.org/?q=javascript:", true},
           {"java script:x", true},
       }) {
    const std::string html = inlines_html({link(c.url, {text_inline("t")})});
    EXPECT_EQ(html.starts_with("<a href="), c.anchored) << c.url << " -> " << html;
    // Without its anchor the link still writes its content, so the reader loses the target but not
    // the words.
    if (!c.anchored) EXPECT_EQ(html, "t");
  }
  // The href is written as given, escaped.
  EXPECT_EQ(inlines_html({Inline{.kind = InlineKind::link, .c = {text_inline("t")}, .url = "a\tb?x=1&y", .title = "T\""}}),
            "<a href=\"a\tb?x=1&amp;y\" title=\"T&quot;\">t</a>");
}

// A note mark inside link text closes the anchor (and what is open inside it)
// and opens it again after its mark.
TEST(HtmlLinks, NoteMarksInLinkText) {
  // The mark is itself an anchor, and HTML allows no anchor inside another, so it has to stand
  // between two pieces of the link.
  const std::string sup1 = "<sup><a id=\"ref-1\" href=\"#fn-1\" role=\"doc-noteref\">1</a></sup>";
  struct Case { std::vector<Inline> inlines; std::string html; };
  // The link is opened again only if something follows the mark inside it: "see" and a mark give
  // one anchor, and " more" after them gives a second. A mark at the very start leaves an empty
  // anchor before it. Elements inside the link close and reopen with it, but a strong or emph
  // around the mark stays open, and a link refused for its scheme has nothing to close.
  for (const Case& c : std::vector<Case>{
           {{link("u", {text_inline("see"), note_mark(1)})}, "<a href=\"u\">see</a>" + sup1},
           {{link("u", {text_inline("see"), note_mark(1), text_inline(" more")})},
            "<a href=\"u\">see</a>" + sup1 + "<a href=\"u\"> more</a>"},
           {{link("u", {note_mark(1), text_inline("x")})}, "<a href=\"u\"></a>" + sup1 + "<a href=\"u\">x</a>"},
           {{link("u", {wrap(InlineKind::emph, {text_inline("a"), note_mark(1), text_inline("b")})})},
            "<a href=\"u\"><em>a</em></a>" + sup1 + "<a href=\"u\"><em>b</em></a>"},
           {{wrap(InlineKind::strong, {link("u", {text_inline("a"), note_mark(1)}), text_inline("b")})},
            "<strong><a href=\"u\">a</a>" + sup1 + "b</strong>"},
           {{wrap(InlineKind::emph, {text_inline("a"), note_mark(1)})}, "<em>a" + sup1 + "</em>"},
           {{link("javascript:x", {text_inline("a"), note_mark(1)})}, "a" + sup1},
       }) {
    EXPECT_EQ(inlines_html(c.inlines), c.html);
  }
}

TEST(HtmlNotes, ReferencesAndBackLinks) {
  // Note 1 is cited twice in the body and once from note 2; note 2 is never cited.
  Block cite_two = para({text_inline("a"), note_mark(1), text_inline(" b"), note_mark(1)});
  // Note 1 ends in a paragraph and note 2 in a list, which covers both ways of ending a note: back
  // links join a last paragraph, but after a list a new one is needed.
  Book book = book_of({chapter_division("One", {Scene{"d", {cite_two}}})},
                      {Note{"d-1", {para({text_inline("First.")})}, 1},
                       Note{"d-2", {para({text_inline("Cites "), note_mark(1)}),
                                    Block{.kind = BlockKind::list, .items = {{para({text_inline("i")})}}}}, 2}});
  const std::string page = html_page_write(book, CompilePreset{});
  // Ids must be unique in a page, so the second citation becomes "ref-1-2" while both point to the
  // same "fn-1".
  EXPECT_NE(page.find("<p>a<sup><a id=\"ref-1\" href=\"#fn-1\" role=\"doc-noteref\">1</a></sup> b"
                      "<sup><a id=\"ref-1-2\" href=\"#fn-1\" role=\"doc-noteref\">1</a></sup></p>"),
            std::string::npos);
  // There is one back link for each citation in the body, in the same order, and from the second
  // on its number follows the arrow. U+FE0E asks for the arrow as plain text instead of an emoji.
  EXPECT_NE(page.find("<li id=\"fn-1\"><p>First. <a href=\"#ref-1\" role=\"doc-backlink\" title=\"Back\">\u21a9\ufe0e</a>"
                      " <a href=\"#ref-1-2\" role=\"doc-backlink\" title=\"Back\">\u21a9\ufe0e2</a></p>\n</li>"),
            std::string::npos);
  // Inside the notes a mark has no id and the note ending in a list gets a paragraph after it.
  EXPECT_NE(page.find("<li id=\"fn-2\"><p>Cites <sup><a href=\"#fn-1\" role=\"doc-noteref\">1</a></sup></p>\n"
                      "<ul>\n<li><p>i</p>\n</li>\n</ul>\n<p></p>\n</li>"),
            std::string::npos);
  // The third citation of note 1 stands inside note 2, where marks take no id, so the count ends
  // at two.
  EXPECT_EQ(page.find("id=\"ref-1-3\""), std::string::npos);
}

TEST(HtmlPage, Skeleton) {
  Book empty = book_of({});
  CompilePreset preset;
  preset.font = "Serif";
  // The style sheet comes from the same function the page uses, so this test fixes the page around
  // it and not its rules. The two flags must match those html_page_write passes, or the comparison
  // fails.
  const std::string css = html_style_sheet(preset, true, false);
  EXPECT_EQ(html_page_write(empty, preset),
            "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\" xml:lang=\"en\">\n<head>\n"
            "<meta charset=\"utf-8\" />\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\" />\n"
            "<title>My Book</title>\n<style>\n" + css + "</style>\n</head>\n<body>\n</body>\n</html>\n");
}

TEST(HtmlPage, PartsChaptersAndScenes) {
  Scene s{"d", {para({text_inline("x")})}};
  // The first division is titled and holds a chapter with a title and one without; the second has
  // no title.
  Book book = book_of({Division{"Part & One", {Chapter{"A", {s}}, Chapter{std::nullopt, {s, s, s}}}},
                       chapter_division("C", {s})});
  // Moves chapter headings to h2, below the part heading, which stays h1.
  book.chapter_level = 2;
  book.title = "Fish & Chips";
  book.title_page = true;
  book.author = "Ann";
  const std::string page = html_page_write(book, CompilePreset{});
  EXPECT_NE(page.find("<title>Fish &amp; Chips</title>"), std::string::npos);
  // The part section closes right after its heading, and the chapters follow as its siblings.
  // Chapter ids run on across divisions, so the one chapter of the second division is "ch-3".
  // Three scenes give two breaks, as a break stands only between scenes, and the untitled chapter
  // has no heading.
  EXPECT_NE(page.find("<body>\n<section class=\"title-page\">\n<h1 class=\"title\">Fish &amp; Chips</h1>\n"
                      "<p class=\"author\">Ann</p>\n</section>\n<section class=\"part\">\n<h1>Part &amp; One</h1>\n"
                      "</section>\n<section class=\"chapter\" id=\"ch-1\">\n<h2>A</h2>\n<p>x</p>\n</section>\n"
                      "<section class=\"chapter\" id=\"ch-2\">\n<p>x</p>\n<hr class=\"scene-break\" />\n<p>x</p>\n"
                      "<hr class=\"scene-break\" />\n<p>x</p>\n</section>\n<section class=\"chapter\" id=\"ch-3\">\n"),
            std::string::npos);
  // The search starts at the first chapter, past the section of the titled part, so a hit could
  // only come from the untitled division.
  EXPECT_EQ(page.find("class=\"part\"", page.find("ch-1")), std::string::npos);
}

TEST(HtmlPage, Blocks) {
  RenderContext context = render_context_make(false);
  Book pictures;
  // The key is the asset path that the image blocks name. The bytes "abc" are "YWJj" in base64,
  // and 3 and 2 come back as width and height.
  pictures.image_files["_assets/a.png"] = ImageFile{"a.png", "abc", "image/png", 3, 2};
  // Has to run before html_blocks, which finds pictures through the context and is not given the
  // book.
  render_context_fill_images(context, pictures);
  struct Case { Block block; std::string html; };
  // A list starting at 1 needs no start attribute, but one starting at 4 does. An empty alt text
  // drops the caption and keeps the alt attribute. An image whose asset is not in the book, or
  // that has only a web address, writes nothing. A comment keeps the words it is attached to, and
  // its own text "hidden" stays out.
  for (const Case& c : std::vector<Case>{
           {Block{.kind = BlockKind::heading, .c = {text_inline("h")}, .level = 3}, "<h3>h</h3>\n"},
           {Block{.kind = BlockKind::quote, .blocks = {para({text_inline("q")})}}, "<blockquote>\n<p>q</p>\n</blockquote>\n"},
           {Block{.kind = BlockKind::list, .items = {{para({text_inline("a")})}}}, "<ul>\n<li><p>a</p>\n</li>\n</ul>\n"},
           {Block{.kind = BlockKind::list, .ordered = true, .start = 1, .items = {{}}}, "<ol>\n<li></li>\n</ol>\n"},
           {Block{.kind = BlockKind::list, .ordered = true, .start = 4, .items = {{}}}, "<ol start=\"4\">\n<li></li>\n</ol>\n"},
           {Block{.kind = BlockKind::code_block, .v = "a<b"}, "<pre><code>a&lt;b</code></pre>\n"},
           {Block{.kind = BlockKind::scene_break}, "<hr class=\"scene-break\" />\n"},
           {Block{.kind = BlockKind::image, .src = "s", .alt = "A&B", .asset = "_assets/a.png"},
            "<figure class=\"image\"><img src=\"data:image/png;base64,YWJj\" alt=\"A&amp;B\" width=\"3\" height=\"2\" "
            "style=\"max-width: 100%; height: auto;\" /><figcaption>A&amp;B</figcaption></figure>\n"},
           {Block{.kind = BlockKind::image, .src = "s", .alt = "", .asset = "_assets/a.png"},
            "<figure class=\"image\"><img src=\"data:image/png;base64,YWJj\" alt=\"\" width=\"3\" height=\"2\" "
            "style=\"max-width: 100%; height: auto;\" /></figure>\n"},
           {Block{.kind = BlockKind::image, .src = "s", .alt = "A", .asset = "_assets/b.png"}, ""},
           {Block{.kind = BlockKind::image, .src = "https://x/a.png", .alt = "A"}, ""},
           {para({wrap(InlineKind::ins, {text_inline("i")}), wrap(InlineKind::del, {text_inline("d")}),
                  Inline{.kind = InlineKind::comment, .c = {text_inline("c")}, .n = 1, .text = "hidden"},
                  Inline{.kind = InlineKind::code, .v = "<x>"}, Inline{.kind = InlineKind::br},
                  wrap(InlineKind::strike, {text_inline("s")})}),
            "<p><ins>i</ins><del>d</del>c<code>&lt;x&gt;</code><br />\n<s>s</s></p>\n"},
       }) {
    std::string out;
    html_blocks(out, {c.block}, "", context);
    EXPECT_EQ(out, c.html);
  }
}

TEST(HtmlStyleSheet, FontParagraphsAndMarks) {
  // The space after \22 ends the CSS escape; without it a following hex digit would be read as
  // part of the code.
  EXPECT_EQ(css_font_value("F\"X"), "\"F\\22 X\"");
  // The literal is split before "c" because C++ would otherwise read it as one more digit of \x85.
  // The control characters 01 and U+0085 are dropped, and "<" becomes \3c, so a font name cannot
  // close the style element around it.
  EXPECT_EQ(css_font_value("a\\<b\x01\xc2\x85" "c"), "\"a\\5c \\3c b" "c\"");
  CompilePreset preset;
  preset.paragraphs = CompileParagraphs::spaced;
  // The two calls swap their flags: this one expects the rules for marked changes and no page
  // width, the later one the reverse.
  const std::string spaced = html_style_sheet(preset, false, true);
  EXPECT_NE(spaced.find("p { margin: 0 0 1em; text-indent: 0; }\n"), std::string::npos);
  EXPECT_NE(spaced.find("del { text-decoration: line-through; color: #8a3324; }\n"), std::string::npos);
  EXPECT_EQ(spaced.find("max-width: 36em"), std::string::npos);
  preset.paragraphs = CompileParagraphs::book;
  const std::string book = html_style_sheet(preset, true, false);
  EXPECT_NE(book.find("p { margin: 0; text-indent: 1.5em; }\n"), std::string::npos);
  EXPECT_NE(book.find("body { max-width: 36em; margin: 0 auto; padding: 2em 1.25em; }\n"), std::string::npos);
  EXPECT_EQ(book.find("ins {"), std::string::npos);
}

}  // namespace
}  // namespace vorin
