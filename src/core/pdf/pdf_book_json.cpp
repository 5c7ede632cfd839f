/*
 * Prepares the book's JSON tree for the layout by editing it in place. The body and then each
 * note's blocks go through two recursive walks: one drops or sizes pictures, the other marks first
 * note references and rewrites text. Both calls of the second walk share one register of note
 * numbers, so the body must come before the notes for its references to count as the first. The
 * settings the layout needs are added last under `cfg`. The small helpers choose fonts and the
 * language code.
 */
#include "core/pdf/pdf_book_json.hpp"

#include <cmath>

#include "core/export/picture_fit_size.hpp"
#include "core/pdf/book_json.hpp"
#include "core/pdf/id_hyphenation.hpp"
#include "core/pdf/pdf_page.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {

namespace {

using Json = nlohmann::json;

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

double round_two_decimals(double x) { return std::round(x * 100.0) / 100.0; }

// The result points into `book.image_files`, so it lasts no longer than the book. A null "asset"
// and a name the book holds no file for both give null.
const ImageFile* embedded_picture(const Json& node, const Book& book) {
  auto asset = node.find("asset");
  if (asset == node.end() || !asset->is_string()) return nullptr;
  auto found = book.image_files.find(asset->get_ref<const std::string&>());
  return found == book.image_files.end() ? nullptr : &found->second;
}

bool is_sort(const Json& node, std::string_view sort) {
  auto t = node.find("t");
  return t != node.end() && t->is_string() && t->get_ref<const std::string&>() == sort;
}

}  // namespace

// Cuts at the first "-" or "_" and accepts two or three letters: "PT_br" gives "pt", while "e1"
// and an empty code give "en".
std::string pdf_lang_code(std::string_view lang) {
  std::string head = ascii_lower(lang.substr(0, lang.find_first_of("-_")));
  bool letters = head.size() == 2 || head.size() == 3;
  for (char c : head) letters = letters && c >= 'a' && c <= 'z';
  return letters ? head : "en";
}

// `missing` keeps the trimmed name in its own letter case, as only the lookup is lower-cased.
PdfFontChoice pdf_choose_font(std::string_view preset_font, const FontFamilyNames& families) {
  std::string font(trim_white_space(preset_font));
  if (families.contains(ascii_lower(font))) return {font, std::nullopt};
  return {std::string(kFallbackFont), font};
}

std::vector<std::string> pdf_mono_fonts(const FontFamilyNames& families) {
  std::vector<std::string> found;
  for (std::string_view name : {"Cascadia Mono", "Liberation Mono", "Courier New"})
    if (families.contains(ascii_lower(name))) found.emplace_back(name);
  return found;
}

std::string asset_url(std::string_view name) { return "/assets/" + std::string(name); }

std::string join_diagnostics(const std::vector<std::string>& messages) {
  std::string out;
  for (const std::string& message : messages) {
    if (!out.empty()) out += "; ";
    out += message;
  }
  return out;
}

// Pictures can be removed only from the array that holds them, so that is done at the array level,
// before descending into the elements that stay.
void pdf_place_images(Json& value, const Book& book, double text_width, double text_height) {
  if (value.is_array()) {
    auto missing = [&](const Json& element) {
      return element.is_object() && is_sort(element, "image") && embedded_picture(element, book) == nullptr;
    };
    value.erase(std::remove_if(value.begin(), value.end(), missing), value.end());
    for (Json& element : value) pdf_place_images(element, book, text_width, text_height);
    return;
  }
  if (!value.is_object()) return;
  if (is_sort(value, "image")) {
    const ImageFile* picture = embedded_picture(value, book);
    if (picture == nullptr) return;  // only reached for a lone node outside a list
    value["file"] = asset_url(picture->name);
    // Only the width is stored, rounded as 123.456 -> 123.46; the layout works out the height from
    // the picture's own proportions.
    value["width_pt"] = round_two_decimals(picture_fit_size(picture->width, picture->height, text_width, text_height).width);
    return;
  }
  for (auto& [key, member] : value.items()) pdf_place_images(member, book, text_width, text_height);
}

// Arrays are walked front to back, so the reference met first in reading order is the one that
// gets `first` = true.
void pdf_prepare_text(Json& value, bool hyphenate, std::set<uint32_t>& note_register) {
  if (value.is_array()) {
    for (Json& element : value) pdf_prepare_text(element, hyphenate, note_register);
    return;
  }
  if (!value.is_object()) return;
  if (is_sort(value, "text")) {
    auto v = value.find("v");
    if (hyphenate && v != value.end() && v->is_string()) *v = hyphenate_id_text(v->get_ref<const std::string&>());
    return;
  }
  if (is_sort(value, "link")) {
    // A link's children are still visited, with hyphenation off, because note references among
    // them must be registered too.
    auto c = value.find("c");
    if (c != value.end()) pdf_prepare_text(*c, false, note_register);
    return;
  }
  if (is_sort(value, "note")) {
    auto n = value.find("n");
    // Nodes without an unsigned number all count as note 0, so just one of them is marked first.
    uint32_t number = (n != value.end() && n->is_number_unsigned()) ? n->get<uint32_t>() : 0;
    value["first"] = note_register.insert(number).second;
    return;
  }
  if (is_sort(value, "comment")) value.erase("text");
  for (auto& [key, member] : value.items()) pdf_prepare_text(member, hyphenate, note_register);
}

Json pdf_book_json(const Book& book, const CompilePreset& preset, const std::string& font,
                   const FontFamilyNames& families) {
  std::string lang = pdf_lang_code(book.lang);
  Json value = book_json_value(book);
  // Other languages get no soft hyphens here; the layout opens a dictionary hyphenator for them
  // instead.
  bool hyphenate = lang == "id";
  std::set<uint32_t> note_register;
  auto [text_width, text_height] = text_area_pt(preset.page);

  // Edits the tree in place. The notes are built afresh below, so the "notes" array already in
  // `value` is left alone until it is replaced.
  pdf_place_images(value["divisions"], book, text_width, text_height);
  pdf_prepare_text(value["divisions"], hyphenate, note_register);

  Json notes = Json::object();
  for (const Note& note : book.notes) {
    Json blocks = blocks_json_value(note.blocks);
    pdf_place_images(blocks, book, text_width, text_height);
    pdf_prepare_text(blocks, hyphenate, note_register);
    // The layout looks notes up by this key; the object's own order is by text, with "10" before
    // "2". If two notes had the same number, the later would win.
    notes[std::to_string(note.n)] = std::move(blocks);
  }
  value["notes"] = std::move(notes);

  PdfPage page = pdf_page(preset.page);
  // `pdf_typeset` converts the page measures and margins from millimetres to points but takes
  // `size` as it is.
  value["cfg"] = Json{{"width", page.width},
                      {"height", page.height},
                      {"top", page.top},
                      {"bottom", page.bottom},
                      {"x", page.x},
                      {"font", font},
                      {"mono", pdf_mono_fonts(families)},
                      {"size", page.size},
                      {"lang", lang},
                      {"book", preset.paragraphs == CompileParagraphs::book},
                      {"running_heads", preset.running_heads},
                      {"page_numbers", preset.page_numbers},
                      {"chapter_level", book.chapter_level},
                      {"scene_break", "\u2042"}};
  return value;
}

}  // namespace vorin
