#pragma once
// The PDF writer: the book laid out in pages by our own typesetting and painted
// into a PDF. The same book gives the same bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "core/export/book.hpp"
#include "core/export/compile_records.hpp"
#include "core/pdf/pdf_layout.hpp"
#include "platform/typeset/font_store.hpp"

namespace vorin {

struct PdfOutput {
  std::string bytes;
  uint32_t pages = 0;
  // The preset's body font when no font of the store has its name (at most one).
  std::vector<std::string> missing_fonts;
  // The scripts of text that no installed font has, printed as empty boxes.
  std::vector<std::string> missing_scripts;
};

struct PdfLayout {
  LaidOutBookHandle laid_out;
  std::vector<std::string> missing_fonts;
};

Result<PdfLayout> pdf_layout_book(const Book& book, const CompilePreset& preset, const FontStore& fonts);
Result<PdfOutput> pdf_write(const Book& book, const CompilePreset& preset, const FontStore& fonts);

// Adds the document identifier (the first 16 bytes of the BLAKE3 of `identifier`,
// twice) to the trailer of a finished PDF; the trailer follows the cross-reference
// table, so no offset moves. The bytes are unchanged when no trailer is found.
std::string pdf_with_trailer_id(std::string pdf, std::string_view identifier);

}  // namespace vorin
