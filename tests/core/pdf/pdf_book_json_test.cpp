/*
 * Checks the JSON built from a book: the plain tree from book_json_value, and the PDF tree from
 * pdf_book_json, which adds page settings, notes keyed by number, marks flagged as first or
 * repeated, and sized pictures. Most tests take small_book, replace the blocks of its one scene,
 * build the tree and read the result back at divisions[0].scenes[0].blocks. Expected values are
 * compared as serialised text where the exact set of keys matters. The last tests cover font
 * choice and small string helpers.
 */
#include <gtest/gtest.h>

#include "core/export/export_test_books.hpp"
#include "core/pdf/book_json.hpp"
#include "core/pdf/pdf_book_json.hpp"
#include "core/pdf/pdf_page.hpp"
#include "platform/json/json_value_writer.hpp"

namespace vorin {
namespace {

using Json = nlohmann::json;

// The JSON library keeps object keys in string order, so the lists compared with this must be in
// ascending order whatever order the code under test adds them in.
std::vector<std::string> keys_of(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// The id and number must match those of a Note in book.notes: note_ref(1) belongs to the note with
// id n1.
Inline note_ref(uint32_t n) { return Inline{.kind = InlineKind::note, .id = "n" + std::to_string(n), .n = n}; }

// The division has no part title, so it is written as its single chapter, with the scenes directly
// under the division. The paths used by the later tests rely on that.
Book small_book() {
  Book book;
  book.id = "b1";
  book.title = "Title";
  book.lang = "en";
  Chapter chapter{.title = std::nullopt, .scenes = {Scene{.id = "s1", .blocks = {para({text_inline("Hi")})}}}};
  book.divisions.push_back(Division{.part_title = std::nullopt, .chapters = {chapter}});
  return book;
}

// Only the asset varies between pictures; nullopt stands for a picture with no stored file behind
// it.
Block image_of(std::optional<std::string> asset) {
  return Block{.kind = BlockKind::image, .src = "x.png", .alt = "", .title = "", .asset = std::move(asset)};
}

TEST(BookJson, KeysAscendAndNodesHoldTheirKeys) {
  Book book = small_book();
  Inline link{.kind = InlineKind::link, .c = {text_inline("here")}, .url = "https://x", .title = ""};
  Inline del{.kind = InlineKind::del, .c = {text_inline("old")}};
  Inline del_sub{.kind = InlineKind::del, .c = {text_inline("old")}, .sub = true};
  book.divisions[0].chapters[0].scenes[0].blocks = {
      para({link, Inline{.kind = InlineKind::br}, del, del_sub}),
      Block{.kind = BlockKind::scene_break},
      Block{.kind = BlockKind::list, .ordered = true, .start = 3, .items = {{para({text_inline("a")})}}},
      image_of(std::nullopt),
  };
  Json value = book_json_value(book);
  // Optional fields differ in how they are written: auto appears even when false, sub only when it
  // is true, and a picture without an asset keeps the key with null.
  EXPECT_EQ(json_value_text(value["divisions"][0]["scenes"][0]["blocks"]),
            R"([{"c":[{"auto":false,"c":[{"t":"text","v":"here"}],"t":"link","title":"","url":"https://x"},)"
            R"({"t":"br"},{"c":[{"t":"text","v":"old"}],"t":"del"},{"c":[{"t":"text","v":"old"}],"sub":true,"t":"del"}],"t":"para"},)"
            R"({"t":"scene_break"},)"
            R"({"items":[[{"c":[{"t":"text","v":"a"}],"t":"para"}]],"ordered":true,"start":3,"t":"list"},)"
            R"({"alt":"","asset":null,"src":"x.png","t":"image","title":""}])");
  EXPECT_EQ(json_value_text(value["author"]), "null");
  EXPECT_EQ(json_value_text(value["divisions"][0]["title"]), "null");
  EXPECT_EQ(value["divisions"][0]["t"], "chapter");

  // With a part title the division becomes a part, and its chapters move into their own array,
  // where they carry no t key.
  book.divisions.push_back(Division{.part_title = "One", .chapters = {Chapter{.title = "C", .scenes = {}}}});
  Json part = book_json_value(book)["divisions"][1];
  EXPECT_EQ(json_value_text(part), R"({"chapters":[{"scenes":[],"title":"C"}],"t":"part","title":"One"})");
}

TEST(PdfBookJson, TopLevelKeysAndNotes) {
  Book book = small_book();
  // Note 1 is cited twice here, so of the three marks the first two are first citations and the
  // last is a repeat.
  book.divisions[0].chapters[0].scenes[0].blocks = {para({text_inline("a"), note_ref(1), note_ref(2), note_ref(1)})};
  book.notes = {Note{.id = "n1", .blocks = {para({text_inline("one")})}, .n = 1},
                Note{.id = "n2", .blocks = {para({text_inline("two"), note_ref(1)})}, .n = 2}};
  Json value = pdf_book_json(book, CompilePreset{}, "Libertinus Serif", {});
  EXPECT_EQ(keys_of(value), (std::vector<std::string>{"author", "cfg", "chapter_level", "divisions", "docs", "dropped",
                                                      "excluded", "id", "images", "images_skipped", "lang", "notes",
                                                      "title", "title_page"}));
  const Json& inlines = value["divisions"][0]["scenes"][0]["blocks"][0]["c"];
  EXPECT_EQ(inlines[1]["first"], true);
  EXPECT_EQ(inlines[2]["first"], true);
  EXPECT_EQ(inlines[3]["first"], false);
  // Notes are keyed by their number written as a string, not by ids such as n1, and each key holds
  // the note's blocks directly.
  EXPECT_EQ(keys_of(value["notes"]), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(value["notes"]["2"][0]["c"][1]["first"], false);  // the text came first
  EXPECT_EQ(value["lang"], "en");
}

TEST(PdfBookJson, CommentTextsNeverReachTheLayout) {
  Book book = small_book();
  // The words the comment is attached to are in c and the remark itself is in text. The output
  // keeps c and writes n as id, but drops text.
  Inline comment{.kind = InlineKind::comment, .c = {text_inline("anchored")}, .n = 1, .text = "secret remark"};
  book.divisions[0].chapters[0].scenes[0].blocks = {para({comment})};
  book.notes = {Note{.id = "n1", .blocks = {para({comment})}, .n = 1}};
  Json value = pdf_book_json(book, CompilePreset{}, "Libertinus Serif", {});
  EXPECT_EQ(json_value_text(value["divisions"][0]["scenes"][0]["blocks"][0]["c"][0]),
            R"({"c":[{"t":"text","v":"anchored"}],"id":1,"t":"comment"})");
  // Searching the whole output also covers the copy of the comment inside the note.
  EXPECT_EQ(json_value_text(value).find("secret"), std::string::npos);
}

// The language code is the part before - or _, in lower case, when it is two or three letters:
// pt-BR gives pt and fil stays. Empty, longer or digit-bearing codes, as in english and e1, fall
// back to en. Page sizes and margins are in millimetres, and x is the margin on each side.
TEST(PdfBookJson, SettingsByPageAndLanguage) {
  struct Case { PageSize page; std::string lang; std::string code; double width, height, top, bottom, x, size; };
  for (const Case& c : std::vector<Case>{
           {PageSize::a5, "id-ID", "id", 148, 210, 18, 20, 16, 10.5},
           {PageSize::a4, "ID", "id", 210, 297, 25, 27, 25, 11.5},
           {PageSize::letter, "id_ID", "id", 215.9, 279.4, 25.4, 27, 25.4, 11.5},
           {PageSize::trade, "pt-BR", "pt", 152.4, 228.6, 19, 21, 17, 10.5},
           {PageSize::a5, "", "en", 148, 210, 18, 20, 16, 10.5},
           {PageSize::a5, "english", "en", 148, 210, 18, 20, 16, 10.5},
           {PageSize::a5, "en-GB", "en", 148, 210, 18, 20, 16, 10.5},
           {PageSize::a5, "fil", "fil", 148, 210, 18, 20, 16, 10.5},
           {PageSize::a5, "e1", "en", 148, 210, 18, 20, 16, 10.5},
       }) {
    Book book = small_book();
    book.lang = c.lang;
    CompilePreset preset{.format = CompileFormat::pdf, .page = c.page, .running_heads = true};
    preset.paragraphs = CompileParagraphs::spaced;
    Json cfg = pdf_book_json(book, preset, "Garamond", {"courier new", "liberation mono"})["cfg"];
    EXPECT_EQ(cfg["lang"], c.code) << c.lang;
    EXPECT_EQ(cfg["width"], c.width);
    EXPECT_EQ(cfg["height"], c.height);
    EXPECT_EQ(cfg["top"], c.top);
    EXPECT_EQ(cfg["bottom"], c.bottom);
    EXPECT_EQ(cfg["x"], c.x);
    EXPECT_EQ(cfg["size"], c.size);
    EXPECT_EQ(cfg["font"], "Garamond");
    // The monospace fonts come out in a fixed order and with their display spelling, not as the
    // lower-case names were passed in.
    EXPECT_EQ(cfg["mono"], (Json{"Liberation Mono", "Courier New"}));
    EXPECT_EQ(cfg["book"], false);
    EXPECT_EQ(cfg["running_heads"], true);
    EXPECT_EQ(cfg["page_numbers"], false);
    EXPECT_EQ(cfg["chapter_level"], 1);
    EXPECT_EQ(cfg["scene_break"], "\u2042");
    EXPECT_EQ(keys_of(cfg), (std::vector<std::string>{"book", "bottom", "chapter_level", "font", "height", "lang", "mono",
                                                      "page_numbers", "running_heads", "scene_break", "size", "top",
                                                      "width", "x"}));
  }
}

TEST(PdfBookJson, IndonesianTextIsHyphenatedButNotLinks) {
  Book book = small_book();
  Inline link{.kind = InlineKind::link, .c = {text_inline("sekolah")}, .url = "https://x"};
  book.divisions[0].chapters[0].scenes[0].blocks = {para({text_inline("sekolah "), link}),
                                                    Block{.kind = BlockKind::code_block, .v = "sekolah"}};
  // The same text is built under two languages: only the Indonesian book gets soft hyphens, and
  // only in plain text. The link's words and the code block stay as written in both.
  for (auto [lang, text] : std::vector<std::pair<std::string, std::string>>{{"id-ID", "se\u00ADko\u00ADlah "},
                                                                            {"en-GB", "sekolah "}}) {
    book.lang = lang;
    Json blocks = pdf_book_json(book, CompilePreset{}, "Libertinus Serif", {})["divisions"][0]["scenes"][0]["blocks"];
    EXPECT_EQ(blocks[0]["c"][0]["v"], text) << lang;
    EXPECT_EQ(blocks[0]["c"][1]["c"][0]["v"], "sekolah");
    EXPECT_EQ(blocks[1]["v"], "sekolah");
  }
}

TEST(PdfBookJson, PicturesArePlacedOrRemoved) {
  // For A5 the width is 148 - 2 * 16 = 116 mm, or 116 * 72 / 25.4 = 328.82 pt; the height is 210 -
  // 18 - 20 = 172 mm, or 487.56 pt.
  EXPECT_NEAR(text_area_pt(PageSize::a5).first, 328.82, 0.005);
  EXPECT_NEAR(text_area_pt(PageSize::a5).second, 487.56, 0.005);
  Book book = small_book();
  struct Case { std::string asset; uint32_t w, h; double width_pt; };
  // The small picture sets the scale: 100 pixels become 48 pt, or 0.48 pt a pixel. At that scale
  // the wide one would be 1440 pt across, so it is held to the text width. The tall one would be
  // 1440 pt high; its 29.25 pt width means a height of 292.5 pt, about 0.6 of the text height.
  std::vector<Case> cases{{"_assets/wide.png", 3000, 1000, 328.82},
                          {"_assets/tall.png", 300, 3000, 29.25},
                          {"_assets/small.png", 100, 100, 48}};
  std::vector<Block>& blocks = book.divisions[0].chapters[0].scenes[0].blocks;
  blocks.clear();
  for (const Case& c : cases) {
    // Files are looked up by the full asset path, while the name leaves out the folder; substr(8)
    // cuts the eight characters of _assets/.
    book.image_files[c.asset] = ImageFile{.name = c.asset.substr(8), .data = "x", .media_type = "image/png",
                                          .width = c.w, .height = c.h};
    blocks.push_back(image_of(c.asset));
  }
  // This asset has no entry in image_files and the next picture has no asset at all; neither can
  // be placed, so both are removed.
  blocks.push_back(image_of("_assets/gone.png"));
  blocks.push_back(image_of(std::nullopt));
  blocks.push_back(Block{.kind = BlockKind::quote, .blocks = {image_of("_assets/gone.png"), para({text_inline("q")})}});
  book.notes = {Note{.id = "n1", .blocks = {image_of("_assets/gone.png"), image_of("_assets/small.png")}, .n = 1}};

  CompilePreset preset{.format = CompileFormat::pdf, .page = PageSize::a5};
  Json value = pdf_book_json(book, preset, "Libertinus Serif", {});
  const Json& placed = value["divisions"][0]["scenes"][0]["blocks"];
  // Six blocks went in: three pictures with files, two without, and the quote. Only the two
  // pictures without files disappear.
  ASSERT_EQ(placed.size(), 4u);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(placed[i]["width_pt"], cases[i].width_pt) << cases[i].asset;
    EXPECT_EQ(placed[i]["file"], "/assets/" + cases[i].asset.substr(8));
  }
  // Removal reaches into nested blocks: the quote loses its picture but keeps its paragraph.
  EXPECT_EQ(json_value_text(placed[3]), R"({"c":[{"c":[{"t":"text","v":"q"}],"t":"para"}],"t":"quote"})");
  ASSERT_EQ(value["notes"]["1"].size(), 1u);
  EXPECT_EQ(value["notes"]["1"][0]["width_pt"], 48);
}

TEST(PdfFonts, ChoiceIsTrimmedAndCaseBlind) {
  FontFamilyNames families{"dejavu serif", "libertinus serif"};
  PdfFontChoice found = pdf_choose_font(" dejavu serif ", families);
  EXPECT_EQ(found.font, "dejavu serif");
  EXPECT_FALSE(found.missing);
  // An unknown font falls back to Libertinus Serif, and missing keeps the requested name, trimmed,
  // so it can be reported.
  PdfFontChoice missing = pdf_choose_font(" No Such Font ", families);
  EXPECT_EQ(missing.font, "Libertinus Serif");
  EXPECT_EQ(missing.missing, "No Such Font");
  // Neither family in this set is one of the monospace fonts looked for, so the list is empty
  // rather than filled with a default.
  EXPECT_TRUE(pdf_mono_fonts(families).empty());
}

TEST(PdfBookJson, SmallHelpers) {
  EXPECT_EQ(asset_url("map.png"), "/assets/map.png");
  EXPECT_EQ(join_diagnostics({}), "");
  // The separator goes only between entries, so an empty list gives an empty string.
  EXPECT_EQ(join_diagnostics({"a", "b c"}), "a; b c");
}

}  // namespace
}  // namespace vorin
