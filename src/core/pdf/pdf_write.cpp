/*
 * Turns a book into finished PDF bytes in stages: the chosen font and the book become a JSON
 * document, the typesetter lays that out, the painter writes the pages, and an identifier made
 * from the book's id goes into the trailer. A failure in layout or painting is returned at once,
 * so no partial output reaches the caller.
 */
#include "core/pdf/pdf_write.hpp"

#include "core/pdf/pdf_book_json.hpp"
#include "platform/blake3/blake3.hpp"

namespace vorin {

Result<PdfLayout> pdf_layout_book(const Book& book, const CompilePreset& preset, const FontStore& fonts) {
  PdfFontChoice font = pdf_choose_font(preset.font, fonts.families_lower);
  nlohmann::json data = pdf_book_json(book, preset, font.font, fonts.families_lower);
  PdfLayout layout;
  layout.laid_out = TRY(pdf_typeset(data, fonts, book));
  if (font.missing) layout.missing_fonts.push_back(*font.missing);
  return layout;
}

Result<PdfOutput> pdf_write(const Book& book, const CompilePreset& preset, const FontStore& fonts) {
  PdfLayout layout = TRY(pdf_layout_book(book, preset, fonts));
  std::string bytes = TRY(pdf_paint(layout.laid_out));
  return PdfOutput{pdf_with_trailer_id(std::move(bytes), "vorin-" + book.id), layout.laid_out.pages,
                   std::move(layout.missing_fonts), pdf_missing_scripts(layout.laid_out)};
}

std::string pdf_with_trailer_id(std::string pdf, std::string_view identifier) {
  std::size_t trailer = pdf.rfind("trailer");
  if (trailer == std::string::npos) return pdf;
  std::size_t open = pdf.find("<<", trailer);
  // A dictionary that names `/ID` before its first `>>` keeps the one it has.
  if (open == std::string::npos || pdf.find("/ID", open) < pdf.find(">>", open)) return pdf;
  auto hash = Blake3Hasher();
  hash.update(identifier);
  auto digest = hash.finalize();
  static const char* hex = "0123456789ABCDEF";
  std::string id = "<";
  for (std::size_t i = 0; i < 16; ++i) {
    // High half first: the byte 0x3A gives "3A".
    id += hex[digest[i] >> 4];
    id += hex[digest[i] & 15];
  }
  id += ">";
  pdf.insert(open + 2, " /ID [" + id + " " + id + "]");
  return pdf;
}

}  // namespace vorin
