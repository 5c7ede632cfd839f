#pragma once
// The prepared book value the PDF layout reads: the book's JSON form with
// the notes keyed by number, pictures placed, first note references marked,
// Indonesian text hyphenated, comment texts removed and the settings `cfg`.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/export/book.hpp"
#include "core/export/compile_records.hpp"

namespace vorin {

// Lower-cased family names of the fonts the layout can use.
using FontFamilyNames = std::set<std::string>;

inline constexpr std::string_view kFallbackFont = "Libertinus Serif";

// The book's language reduced to a short code: "id-ID" -> "id"; "english" -> "en".
std::string pdf_lang_code(std::string_view lang);
// The body font: the preset's font trimmed, or the fallback with the
// preset's font as the missing one when no family has that name (compared
// without regard to case).
struct PdfFontChoice {
  std::string font;
  std::optional<std::string> missing;
};
PdfFontChoice pdf_choose_font(std::string_view preset_font, const FontFamilyNames& families);
// The monospaced fonts for code that the families hold, in order of preference.
std::vector<std::string> pdf_mono_fonts(const FontFamilyNames& families);

nlohmann::json pdf_book_json(const Book& book, const CompilePreset& preset, const std::string& font,
                             const FontFamilyNames& families);

// Removes picture nodes whose asset was not embedded; gives the others
// `file` and `width_pt`.
void pdf_place_images(nlohmann::json& value, const Book& book, double text_width, double text_height);
// Marks the first reference to each note, removes comment texts and, when
// `hyphenate`, puts Indonesian soft hyphens into text nodes (never link texts).
void pdf_prepare_text(nlohmann::json& value, bool hyphenate, std::set<uint32_t>& note_register);

// The path under which a picture is offered to the layout.
std::string asset_url(std::string_view name);
std::string join_diagnostics(const std::vector<std::string>& messages);

}  // namespace vorin
