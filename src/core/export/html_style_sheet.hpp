#pragma once
// The style sheet of the XHTML page and of the EPUB package.

#include <string>
#include <string_view>

#include "core/export/compile_records.hpp"

namespace vorin {

// `for_page`: the single page (adds its width rule); `revision_marks`: rules
// for inserted and deleted text.
std::string html_style_sheet(const CompilePreset& preset, bool for_page, bool revision_marks);

// The font name as a CSS string between double quotes, markup characters and
// the backslash escaped, control characters dropped.
std::string css_font_value(std::string_view font);

}  // namespace vorin
