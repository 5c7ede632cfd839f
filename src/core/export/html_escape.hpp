#pragma once
// Escaping text for XHTML: markup characters become entities; control
// characters other than tab, line feed and carriage return, and U+FFFE and
// U+FFFF, which XML cannot carry, are dropped.

#include <string>
#include <string_view>

namespace vorin {

std::string html_escape(std::string_view text);
void html_escape_to(std::string& out, std::string_view text);

// The language written in `lang` and `xml:lang`: the given one when it is 1 to
// 35 ASCII letters, digits and "-", else "en".
std::string export_lang(std::string_view lang);

}  // namespace vorin
