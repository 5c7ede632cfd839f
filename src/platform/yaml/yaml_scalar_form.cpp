/*
 * Chooses how a string is written as a YAML scalar on one line and answers the questions that
 * choice depends on. yaml_single_line_text asks yaml_text_needs_quotes, then returns the text as
 * it is or hands it to yaml_quoted_text, which prefers single quotes and turns to escapes when a
 * character demands them. The quoting test calls the scalar resolver, so both agree on which texts
 * look like another type. It leans towards quoting, since needless quotes cost two characters
 * while missing ones change the value.
 */
#include "platform/yaml/yaml_scalar_form.hpp"

#include <array>
#include <cstdio>

#include "base/utf8.hpp"
#include "platform/yaml/yaml_scalar.hpp"

namespace vorin {
namespace {

// Code points YAML can show as they are (c-printable), without line breaks.
bool is_printable(char32_t c) {
  // Tab passes here, so the quoting code tests for it separately; line feed does not, so the block
  // scalar check exempts it.
  if (c == U'\t') return true;
  if (c < 0x20 || c == 0x7F) return false;
  if (c >= 0x80 && c <= 0x9F) return false;  // C1 controls, next-line included
  if (c == 0x2028 || c == 0x2029 || c == 0xFEFF) return false;
  if (c == 0xFFFE || c == 0xFFFF) return false;
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  return true;
}

template <class F>
void for_each_code_point(std::string_view text, F&& f) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t c = 0;
    std::size_t len = decode_utf8(text, pos, c);
    // Stepping at least one byte also keeps the loop from standing still on input that does not
    // decode.
    if (len == 0) len = 1;  // invalid byte: U+FFFD, printable
    f(c);
    pos += len;
  }
}

// The resolver reads these as text, but YAML 1.1 readers take them for booleans. Matching is
// exact: "yEs" is not in the list and stays plain.
bool is_word(std::string_view text) {
  static constexpr std::array<std::string_view, 12> kWords = {
      "yes", "Yes", "YES", "no", "No", "NO", "on", "On", "ON", "off", "Off", "OFF"};
  for (std::string_view w : kWords) {
    if (text == w) return true;
  }
  return false;
}

// Applied to the first character of a text, where these could start other syntax: "-x" is quoted,
// "a-x" is not.
bool is_indicator(char c) {
  switch (c) {
    case '-': case '?': case ':': case ',': case '[': case ']': case '{': case '}':
    case '#': case '&': case '*': case '!': case '|': case '>': case '\'': case '"':
    case '%': case '@': case '`':
      return true;
    default:
      return false;
  }
}

bool is_space(char c) { return c == ' ' || c == '\t'; }

void append_hex_escape(std::string& out, char32_t c) {
  char buf[16];
  if (c <= 0xFF) {
    std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(c));
  } else {
    std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
  }
  out += buf;
}

std::string double_quoted(std::string_view text) {
  std::string out = "\"";
  for_each_code_point(text, [&](char32_t c) {
    switch (c) {
      case U'\\': out += "\\\\"; return;
      case U'"': out += "\\\""; return;
      case 0x00: out += "\\0"; return;
      case 0x07: out += "\\a"; return;
      case 0x08: out += "\\b"; return;
      case U'\t': out += "\\t"; return;
      case U'\n': out += "\\n"; return;
      case 0x0B: out += "\\v"; return;
      case 0x0C: out += "\\f"; return;
      case U'\r': out += "\\r"; return;
      case 0x1B: out += "\\e"; return;
      case 0x2028: out += "\\L"; return;
      case 0x2029: out += "\\P"; return;
      default: break;
    }
    if (!is_printable(c)) {
      append_hex_escape(out, c);
    } else {
      append_utf8(out, c);
    }
  });
  out += '"';
  return out;
}

}  // namespace

std::size_t utf8_length(std::string_view text) {
  std::size_t n = 0;
  for_each_code_point(text, [&](char32_t) { ++n; });
  return n;
}

bool yaml_text_fits_block_scalar(std::string_view text) {
  bool fits = true;
  for_each_code_point(text, [&](char32_t c) {
    if (c != U'\n' && !is_printable(c)) fits = false;
  });
  return fits;
}

bool yaml_text_needs_quotes(std::string_view text, YamlContext context) {
  // Must come first, as text[0] and text.back() below need a character.
  if (text.empty()) return true;
  if (plain_text_reads_as_other_type(text) || is_word(text)) return true;
  if (is_indicator(text[0]) || is_space(text[0]) || is_space(text.back())) return true;
  if (text.back() == ':' || text.starts_with("...")) return true;
  // A colon or hash inside the text matters here when a blank stands beside it: "a: b" and "a #b"
  // are quoted, while "a:b" and "a#b" may stay plain in a block.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == ':' && is_space(text[i + 1])) return true;
    if (is_space(text[i]) && text[i + 1] == '#') return true;
  }
  bool needs = false;
  for_each_code_point(text, [&](char32_t c) {
    if (c == U'\t' || !is_printable(c)) needs = true;
    if (context == YamlContext::Flow && (c == U',' || c == U'[' || c == U']' || c == U'{' || c == U'}' || c == U':' || c == U'?')) {
      needs = true;
    }
  });
  return needs;
}

std::string yaml_quoted_text(std::string_view text) {
  // Single quotes know no escape but the doubled quote, so one tab or unprintable character moves
  // the whole text to double quotes.
  bool single_ok = true;
  for_each_code_point(text, [&](char32_t c) {
    if (c == U'\t' || !is_printable(c)) single_ok = false;
  });
  if (!single_ok) return double_quoted(text);
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') out += '\'';
    out += c;
  }
  out += '\'';
  return out;
}

std::string yaml_single_line_text(std::string_view text, YamlContext context) {
  if (yaml_text_needs_quotes(text, context)) return yaml_quoted_text(text);
  return std::string(text);
}

}  // namespace vorin
