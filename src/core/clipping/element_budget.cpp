/*
 * Scans raw page text once from left to right, jumping from one '<' to the next, and stops early
 * when a limit is passed. Each tag name is lowercased and looked up in two lists: one says which
 * elements add no depth, the other which have their content skipped up to an end tag of the same
 * name. No tree is built and malformed markup is no error; an unclosed comment simply runs to the
 * end of the text.
 */
#include "core/clipping/element_budget.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "base/ascii.hpp"

namespace vorin {
namespace {

constexpr std::array<std::string_view, 35> kFlatElements = {
    "p",     "li",   "dt",  "dd",  "option", "optgroup", "tr",   "td",    "th",   "tbody", "thead", "tfoot",
    "colgroup", "rt", "rp", "rb", "rtc",    "html",     "head", "body",  "area", "base",  "br",    "col",
    "embed", "hr",   "img", "input", "link", "meta",    "source", "track", "wbr", "param", "keygen"};

constexpr std::array<std::string_view, 4> kRawTextElements = {"script", "style", "textarea", "title"};

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_alnum(char c) { return is_ascii_letter(c) || (c >= '0' && c <= '9'); }

bool is_flat(std::string_view name) {
  return std::find(kFlatElements.begin(), kFlatElements.end(), name) != kFlatElements.end();
}

// The position of "</" + name at or after `from`, ignoring ASCII case; the text's end when there is none.
std::size_t find_end_tag(std::string_view text, std::size_t from, std::string_view name) {
  for (std::size_t at = text.find("</", from); at != std::string_view::npos; at = text.find("</", at + 1)) {
    // Later matches lie even nearer the end, so the search can stop here. Only the text is
    // lowercased below, so `name` must come in lower case.
    if (at + 2 + name.size() > text.size()) break;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i) same = ascii_lower(text[at + 2 + i]) == name[i];
    if (same) return at;
  }
  return text.size();
}

}  // namespace

bool page_within_element_budget(std::string_view text) {
  std::size_t pos = 0, start_tags = 0, depth = 0;
  while (true) {
    const std::size_t open = text.find('<', pos);
    if (open == std::string_view::npos) return true;
    if (text.substr(open + 1, 3) == "!--") {
      const std::size_t close = text.find("-->", open + 4);
      pos = close == std::string_view::npos ? text.size() : close + 3;
      continue;
    }
    const bool end = open + 1 < text.size() && text[open + 1] == '/';
    const std::size_t name_start = open + 1 + (end ? 1 : 0);
    std::size_t name_end = name_start;
    while (name_end < text.size() && is_ascii_alnum(text[name_end])) ++name_end;
    // Not a tag, as in "a < b" or "<!doctype": the scan resumes one character on.
    if (name_end == name_start || !is_ascii_letter(text[name_start])) {
      pos = open + 1;
      continue;
    }
    const std::string name = ascii_lowered(text.substr(name_start, name_end - name_start));
    const std::size_t found_close = text.find('>', open + 1);
    const std::size_t close = found_close == std::string_view::npos ? text.size() : found_close;
    const bool self_closing = close > 0 && close <= text.size() && text[close - 1] == '/';
    pos = close;
    if (end) {
      // At depth 0 an end tag changes nothing, as the unsigned count would wrap.
      if (!is_flat(name) && depth > 0) --depth;
      continue;
    }
    // Flat and self-closing elements count too; start tag 100,000 passes and 100,001 fails.
    if (++start_tags > kMaxPageStartTags) return false;
    // Script text such as "a<b" would otherwise be counted as a start tag.
    if (std::find(kRawTextElements.begin(), kRawTextElements.end(), name) != kRawTextElements.end()) {
      pos = find_end_tag(text, pos, name);
      continue;
    }
    if (!self_closing && !is_flat(name)) {
      if (++depth > kMaxPageNesting) return false;
    }
  }
}

}  // namespace vorin
