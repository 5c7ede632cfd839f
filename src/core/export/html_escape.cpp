/*
 * Makes text fit for XHTML content and double-quoted attributes in one pass over its bytes, and
 * reduces a language tag to characters that need no escaping.
 */
#include "core/export/html_escape.hpp"

namespace vorin {

void html_escape_to(std::string& out, std::string_view text) {
  out.reserve(out.size() + text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '"': out += "&quot;"; continue;
      case '&': out += "&amp;"; continue;
      case '<': out += "&lt;"; continue;
      case '>': out += "&gt;"; continue;
      case '\t': case '\n': case '\r': out += c; continue;
      default: break;
    }
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and
    // dropped here.
    if (static_cast<unsigned char>(c) < 0x20) continue;
    // U+FFFE and U+FFFF: EF BF BE, EF BF BF.
    if (c == '\xEF' && i + 2 < text.size() && text[i + 1] == '\xBF' && (text[i + 2] == '\xBE' || text[i + 2] == '\xBF')) {
      i += 2;
      continue;
    }
    out += c;
  }
}

std::string html_escape(std::string_view text) {
  std::string out;
  html_escape_to(out, text);
  return out;
}

// One character outside the set replaces the whole tag: "en_US" becomes "en" because of the
// underscore.
std::string export_lang(std::string_view lang) {
  if (lang.empty() || lang.size() > 35) return "en";
  for (char c : lang) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (!ok) return "en";
  }
  return std::string(lang);
}

}  // namespace vorin
