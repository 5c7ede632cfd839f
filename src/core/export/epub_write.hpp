#pragma once
// The book as an EPUB 3 package (with an EPUB 2 table of contents): one XHTML
// file for the title page, each part, each chapter and the end notes, the
// navigation document, the NCX, one style sheet and the pictures, in a ZIP
// archive whose first entry is the stored "mimetype".

#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/export/book.hpp"
#include "core/export/compile_records.hpp"
#include "platform/zip/zip_write.hpp"

namespace vorin {

// The bytes of the EPUB file. `preset` is the epub preset (its `font` and
// `paragraphs` shape the style sheet); `modified` is the compile time in UTC
// as "2026-12-16T18:14:51Z". Fails only when the archive cannot be written:
// `invalid` "EPUB not written: " + the archive library's words.
Result<std::string> epub_write(const Book& book, const CompilePreset& preset, std::string_view modified);

// The archive's entries in order, "mimetype" first and stored, the rest
// deflated.
std::vector<ZipEntry> epub_entries(const Book& book, const CompilePreset& preset, std::string_view modified);

// "urn:uuid:" + a name-based UUID made from the book's id: the same id always
// gives the same identifier.
std::string epub_package_identifier(std::string_view book_id);

// One manifest line of the package document.
std::string epub_manifest_item_line(std::string_view id, std::string_view href, std::string_view media_type,
                                    std::string_view properties);

// One content document around `body` (its own lines); a blank title is
// written as an em dash.
std::string epub_xhtml_file(std::string_view lang, std::string_view title, std::string_view body);

}  // namespace vorin
