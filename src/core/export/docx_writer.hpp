#pragma once
// The DOCX writer: the book as a Word document laid out as a submission
// manuscript (double-spaced body in the preset's font, one-inch margins,
// chapters on new pages, a running head or page numbers, scene breaks as a
// centred "#", notes as footnotes, marked changes as tracked changes and kept
// comments as Word comments).

#include <string>
#include <vector>

#include "base/result.hpp"
#include "core/export/book.hpp"
#include "core/export/compile_records.hpp"
#include "platform/zip/zip_write.hpp"

namespace vorin {

// The parts of the package in archive order. Comment parts are there only
// when the book has comments outside its notes; comments inside notes keep
// their anchored text only (the compile run warns about them).
// XML parts are deflated, pictures stored as they are.
std::vector<ZipEntry> docx_package_parts(const Book& book, const CompilePreset& preset);

// The bytes of the DOCX file, or an `invalid` error "DOCX not written: "
// followed by the archive writer's words. Reads nothing but the book.
Result<std::string> docx_write(const Book& book, const CompilePreset& preset);

}  // namespace vorin
