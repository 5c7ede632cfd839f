#pragma once
// The book as one self-contained XHTML page: the style sheet inside it and
// the pictures as data URLs.

#include <string>

#include "core/export/book.hpp"
#include "core/export/compile_records.hpp"

namespace vorin {

// Never fails. Of the preset, `font` and `paragraphs` shape the style sheet.
// The bytes are UTF-8 text.
std::string html_page_write(const Book& book, const CompilePreset& preset);

}  // namespace vorin
