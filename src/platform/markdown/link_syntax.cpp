/*
 * Recognises small pieces of Markdown link syntax by scanning a string view byte by byte, with no
 * state kept between calls. The scanners that take the position by reference write to it and to
 * their output only on success, so a caller can try another reading from the same place after a
 * failure. Those that return a length use 0 for no match. Destinations and titles are first
 * delimited in raw form and then passed through md_unescape, which hands each unescaped ampersand
 * to decode_entity. While delimiting, a backslash and the ASCII punctuation after it are stepped
 * over as a pair, so an escaped delimiter never closes anything.
 */
#include "platform/markdown/link_syntax.hpp"

#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <utility>

#include "base/utf8.hpp"

namespace vorin {

bool md_is_ascii_punct(char c) {
  return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
         (c >= 0x7B && c <= 0x7E);
}

bool md_is_space_or_tab(char c) { return c == ' ' || c == '\t'; }

bool md_is_line_end(char c) { return c == '\n' || c == '\r'; }

// Counts one marker character and tolerates spaces and tabs between: "- - -" counts 3 and passes,
// "**" counts 2 and fails, and "*-*" fails at the second character.
bool md_is_thematic_break(std::string_view trimmed) {
  if (trimmed.empty()) return false;
  const char c = trimmed[0];
  if (c != '*' && c != '-' && c != '_') return false;
  int count = 0;
  for (const char d : trimmed) {
    if (d == c) {
      ++count;
    } else if (d != ' ' && d != '\t') {
      return false;
    }
  }
  return count >= 3;
}

namespace {

bool is_ws(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::size_t scan_link_label(std::string_view text, std::size_t pos) {
  if (pos >= text.size() || text[pos] != '[') return 0;
  bool has_content = false;
  std::size_t i = pos + 1;
  while (i < text.size()) {
    const char c = text[i];
    // Tested before the byte is read, so a closing bracket after exactly 999 content bytes still
    // matches, while one after 1000 does not.
    if (i - pos - 1 > 999) return 0;
    if (c == '[') return 0;
    // The length includes both brackets: "[a]" at 0 closes at i = 2 and gives 3. "[ ]" gives 0.
    if (c == ']') return has_content ? i + 1 - pos : 0;
    if (c == '\\' && i + 1 < text.size() && md_is_ascii_punct(text[i + 1])) {
      has_content = true;
      i += 2;
      continue;
    }
    if (!is_ws(c)) has_content = true;
    ++i;
  }
  return 0;
}

std::string normalize_link_label(std::string_view label) {
  std::string collapsed;
  collapsed.reserve(label.size());
  bool pending_space = false;
  for (const char c : label) {
    if (is_ws(c)) {
      // White space is only remembered here and written before the next visible byte, which drops
      // it at both ends: " Foo \n Bar " collapses to "Foo Bar" and folds to "foo bar".
      pending_space = !collapsed.empty();
      continue;
    }
    if (pending_space) collapsed.push_back(' ');
    pending_space = false;
    collapsed.push_back(c);
  }
  // Folding goes through ICU so that letters outside ASCII match too. Backslash escapes stay as
  // written, so labels that differ only in escaping do not match.
  icu::UnicodeString folded = icu::UnicodeString::fromUTF8(collapsed);
  folded.foldCase();
  std::string out;
  folded.toUTF8String(out);
  return out;
}

bool skip_spaces_one_line_end(std::string_view text, std::size_t& pos) {
  std::size_t i = pos;
  while (i < text.size() && md_is_space_or_tab(text[i])) ++i;
  if (i < text.size() && md_is_line_end(text[i])) {
    // "\r\n" must be taken as one ending, or its "\n" would look like a blank line below.
    i += (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    while (i < text.size() && md_is_space_or_tab(text[i])) ++i;
    if (i < text.size() && md_is_line_end(text[i])) return false;
  }
  pos = i;
  return true;
}

bool scan_link_destination(std::string_view text, std::size_t& pos, std::string& destination,
                           bool allow_empty) {
  std::size_t i = pos;
  // Once "<" is seen there is no fallback to the bare form. Spaces are allowed inside, and "<>"
  // succeeds with an empty destination whatever allow_empty says.
  if (i < text.size() && text[i] == '<') {
    ++i;
    while (i < text.size()) {
      const char c = text[i];
      if (c == '\\' && i + 1 < text.size() && md_is_ascii_punct(text[i + 1])) {
        i += 2;
        continue;
      }
      if (c == '>') {
        destination = md_unescape(text.substr(pos + 1, i - pos - 1));
        pos = i + 1;
        return true;
      }
      if (c == '<' || md_is_line_end(c)) return false;
      ++i;
    }
    return false;
  }
  int depth = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size() && md_is_ascii_punct(text[i + 1])) {
      i += 2;
      continue;
    }
    if (c == '(') {
      if (++depth > 32) return false;
    } else if (c == ')') {
      // A ")" with no open partner belongs to the surrounding text: "a(b)c)" yields "a(b)c" and
      // leaves pos on the last parenthesis.
      if (depth == 0) break;
      --depth;
    } else if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) {
      break;
    }
    ++i;
  }
  if (depth != 0) return false;
  if (i == pos && !allow_empty) return false;
  destination = md_unescape(text.substr(pos, i - pos));
  pos = i;
  return true;
}

bool scan_link_title(std::string_view text, std::size_t& pos, std::string& title) {
  if (pos >= text.size()) return false;
  const char open = text[pos];
  char close;
  if (open == '"' || open == '\'') {
    close = open;
  } else if (open == '(') {
    close = ')';
  } else {
    return false;
  }
  std::size_t i = pos + 1;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size() && md_is_ascii_punct(text[i + 1])) {
      i += 2;
      continue;
    }
    if (c == close) {
      title = md_unescape(text.substr(pos + 1, i - pos - 1));
      pos = i + 1;
      return true;
    }
    // Parenthesised titles do not nest, so an inner "(" has to be escaped.
    if (open == '(' && c == '(') return false;
    if (md_is_line_end(c)) {
      // A title may span lines but not a blank line.
      std::size_t j = i + ((c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1);
      while (j < text.size() && md_is_space_or_tab(text[j])) ++j;
      if (j < text.size() && md_is_line_end(text[j])) return false;
    }
    ++i;
  }
  return false;
}

namespace {

// Named entities that prose uses; any other name stays text.
constexpr std::array<std::pair<std::string_view, char32_t>, 40> kEntities{{
    {"amp", U'&'},       {"lt", U'<'},        {"gt", U'>'},        {"quot", U'"'},
    {"apos", U'\''},     {"nbsp", 0xA0},      {"copy", 0xA9},      {"reg", 0xAE},
    {"trade", 0x2122},   {"hellip", 0x2026},  {"mdash", 0x2014},   {"ndash", 0x2013},
    {"lsquo", 0x2018},   {"rsquo", 0x2019},   {"ldquo", 0x201C},   {"rdquo", 0x201D},
    {"laquo", 0xAB},     {"raquo", 0xBB},     {"sect", 0xA7},      {"para", 0xB6},
    {"middot", 0xB7},    {"deg", 0xB0},       {"plusmn", 0xB1},    {"times", 0xD7},
    {"divide", 0xF7},    {"frac12", 0xBD},    {"frac14", 0xBC},    {"frac34", 0xBE},
    {"euro", 0x20AC},    {"pound", 0xA3},     {"yen", 0xA5},       {"cent", 0xA2},
    {"dagger", 0x2020},  {"Dagger", 0x2021},  {"bull", 0x2022},    {"prime", 0x2032},
    {"shy", 0xAD},       {"thinsp", 0x2009},  {"ensp", 0x2002},    {"emsp", 0x2003},
}};

bool is_hex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

std::size_t decode_entity(std::string_view text, std::size_t pos, std::string& out) {
  if (pos >= text.size() || text[pos] != '&') return 0;
  std::size_t i = pos + 1;
  if (i < text.size() && text[i] == '#') {
    ++i;
    const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (hex) ++i;
    const std::size_t digits_start = i;
    char32_t value = 0;
    while (i < text.size() && (hex ? is_hex(text[i]) : (text[i] >= '0' && text[i] <= '9'))) {
      const char c = text[i];
      // Setting bit 0x20 lowercases a hex letter, so "F" and "f" both give 15.
      const int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
      value = value * (hex ? 16 : 10) + digit;
      ++i;
      // The digit limit also keeps value far from overflow: at most 0xFFFFFF or 9999999 is
      // accumulated.
      if (i - digits_start > (hex ? 6u : 7u)) return 0;
    }
    if (i == digits_start || i >= text.size() || text[i] != ';') return 0;
    // Zero, surrogates and values past the Unicode range still count as entities but become
    // U+FFFD: "&#0;" appends that character and returns 4.
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) value = 0xFFFD;
    append_utf8(out, value);
    return i + 1 - pos;
  }
  const std::size_t name_start = i;
  // A name cut off at 32 characters fails the semicolon test that follows.
  while (i < text.size() && i - name_start < 32 &&
         ((text[i] >= 'a' && text[i] <= 'z') || (text[i] >= 'A' && text[i] <= 'Z') ||
          (text[i] >= '0' && text[i] <= '9'))) {
    ++i;
  }
  if (i == name_start || i >= text.size() || text[i] != ';') return 0;
  const std::string_view name = text.substr(name_start, i - name_start);
  // The comparison is case sensitive, which keeps "dagger" and "Dagger" apart.
  const auto found = std::find_if(kEntities.begin(), kEntities.end(),
                                  [&](const auto& entry) { return entry.first == name; });
  if (found == kEntities.end()) return 0;
  append_utf8(out, found->second);
  return i + 1 - pos;
}

// Makes a single pass and never rereads its output, so "&amp;lt;" becomes "&lt;" and not "<".
std::string md_unescape(std::string_view raw) {
  if (raw.find_first_of("\\&") == std::string_view::npos) return std::string(raw);
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size();) {
    if (raw[i] == '\\' && i + 1 < raw.size() && md_is_ascii_punct(raw[i + 1])) {
      out.push_back(raw[i + 1]);
      i += 2;
    } else if (raw[i] == '&') {
      const std::size_t n = decode_entity(raw, i, out);
      // An ampersand that starts no entity is kept as text, and the scan moves on by one byte so
      // the loop still advances.
      if (n == 0) out.push_back('&');
      i += n == 0 ? 1 : n;
    } else {
      out.push_back(raw[i++]);
    }
  }
  return out;
}

}  // namespace vorin
