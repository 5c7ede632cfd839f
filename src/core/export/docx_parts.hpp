#pragma once
// The fixed parts of a written DOCX package: styles, settings, header and
// footer, core properties, content types and the package relationships.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/export/book.hpp"
#include "core/export/docx_body.hpp"

namespace vorin {

std::string render_docx_styles(std::string_view font, std::string_view lang);
std::string render_docx_settings();
// A header ("hdr") or footer ("ftr") of one paragraph; an empty one without `content`.
std::string render_docx_header_footer(std::string_view element, std::string_view align, std::string_view content);
// The runs of a page-number field.
std::string docx_page_number_field();
std::string render_docx_footnotes(const DocxBookState& state);
std::string render_docx_comments(const DocxBookState& state);
std::string render_docx_core_properties(const Book& book);
std::string render_docx_app_properties();
std::string render_docx_package_relationships();

struct DocxContentTypes {
  std::vector<std::pair<std::string, std::string>> media;  // (part name, media type) of each picture
  bool comments = false;
  std::vector<std::string> headers;  // part names under "word/"
  std::vector<std::string> footers;
};
std::string render_docx_content_types(const DocxContentTypes& types);

}  // namespace vorin
