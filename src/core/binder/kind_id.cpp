/*
 * Turns a display name into a short lower-case ASCII id and checks whether a text is such an id.
 * Both paths end at the same reserved list, so a generated id also passes the check. Making an id
 * runs in order: fold the name, trim and shorten it, then try numbered suffixes until one is free.
 */
#include "core/binder/kind_id.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "platform/unicode/char_properties.hpp"
#include "platform/unicode/normalization.hpp"

namespace vorin {

namespace {

constexpr std::string_view kReservedKindIds[] = {
    "character", "characters", "place", "places", "item", "items", "lore", "scene", "custom",
    "con",       "prn",        "aux",   "nul",    "com0", "com1",  "com2", "com3",  "com4",
    "com5",      "com6",       "com7",  "com8",   "com9", "lpt0",  "lpt1", "lpt2",  "lpt3",
    "lpt4",      "lpt5",       "lpt6",  "lpt7",   "lpt8", "lpt9"};

// Compares exact bytes, so callers must pass lower case; both do.
bool is_reserved_kind_id(std::string_view text) {
  return std::find(std::begin(kReservedKindIds), std::end(kReservedKindIds), text) != std::end(kReservedKindIds);
}

bool ascii_equal_folded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

void trim_dashes(std::string& text) {
  while (!text.empty() && text.back() == '-') text.pop_back();
  std::size_t start = 0;
  while (start < text.size() && text[start] == '-') ++start;
  text.erase(0, start);
}

}  // namespace

std::string new_kind_id(std::string_view name, const std::vector<std::string>& taken) {
  // Decomposing splits "É" into "E" and a combining mark; the loop skips the mark, leaving "e".
  const std::string decomposed = to_nfd(name);
  std::string base;
  for (std::size_t at = 0; at < decomposed.size();) {
    char32_t c = 0;
    at += decode_utf8(decomposed, at, c);
    if (is_combining_mark(c)) continue;
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      base += static_cast<char>(c);
    } else if (c >= 'A' && c <= 'Z') {
      base += static_cast<char>(c - 'A' + 'a');
    } else if (!base.ends_with('-')) {
      base += '-';
    }
  }
  trim_dashes(base);
  if (base.size() > 40) {
    base.resize(40);
    // Drops the last, possibly cut word; a single 50-letter word has no dash and stays at 40
    // letters.
    const std::size_t dash = base.rfind('-');
    if (dash != std::string::npos && dash > 0) base.resize(dash);
    while (!base.empty() && base.back() == '-') base.pop_back();
  }
  if (base.empty()) base = "kind";
  auto is_free = [&](std::string_view id) {
    if (is_reserved_kind_id(id)) return false;
    return std::none_of(taken.begin(), taken.end(), [&](const std::string& t) { return ascii_equal_folded(t, id); });
  };
  if (is_free(base)) return base;
  // Ends because each number gives a different candidate and `taken` is finite; no reserved word
  // holds a dash, so "con" becomes "con-2".
  for (std::size_t n = 2;; ++n) {
    const std::string suffix = "-" + std::to_string(n);
    // The base gives way to the suffix: "-2" leaves it 38 bytes, "-10" 37.
    std::string candidate = base.substr(0, 40 - suffix.size());
    while (!candidate.empty() && candidate.back() == '-') candidate.pop_back();
    candidate += suffix;
    if (is_free(candidate)) return candidate;
  }
}

bool is_valid_kind_id(std::string_view text) {
  if (text.empty() || text.size() > 40 || text.front() == '-' || text.back() == '-') return false;
  for (char c : text)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  return !is_reserved_kind_id(text);
}

}  // namespace vorin
