/*
 * Changes metadata inside existing front matter by touching just the lines of keys whose value
 * changed, so comments, spacing and key order elsewhere stay. edit_meta_in_text cuts the YAML out
 * of the document, edit_front_matter_in_place compares old and new records key by key, and
 * edit_meta does the same for names in the `meta` block. Work is done on a cut-up copy of the
 * lines, so giving up halfway leaves the input untouched. None means the change could not be made
 * this way. The old record must describe the given text, since it decides which lines are looked
 * at.
 */
#include "core/documents/front_matter_edit.hpp"

#include <algorithm>
#include <set>

#include "core/documents/document.hpp"
#include "core/values/plain_value_yaml.hpp"
#include "core/yaml_edit/yaml_top_key.hpp"
#include "base/utf8.hpp"

#include <unicode/uchar.h>

namespace vorin {

// Both forms must come out as a single line without its line end, because callers replace or
// insert whole lines. The block writer ends with "\n", which is taken off; a break still left
// means the value spans several lines, and the answer is none.
std::optional<std::string> render_entry_line(std::string_view key, const PlainValue& value,
                                             bool block_collections) {
  std::string text;
  if (block_collections) {
    append_yaml_block_entry(text, key, value, 0);
    if (text.ends_with('\n')) text.pop_back();
  } else {
    text = yaml_flow_entry(key, value);
  }
  if (text.find('\n') != std::string::npos) return std::nullopt;
  return text;
}

// Finds the entries at exactly `indent` in lines [begin, end), with the line where each starts and
// how many it covers. For "  a: 1", "  b:", "    x: 2" and indent 2 it gives a with count 1 and b
// with count 2. A deeper line counts only when it directly follows its entry, so a blank line ends
// the count. The key is the raw text before the first colon, quotes included.
std::vector<MetaEntry> meta_entries(const YamlLines& lines, std::size_t begin, std::size_t end,
                                    std::size_t indent) {
  std::vector<MetaEntry> entries;
  for (std::size_t i = begin; i < end; ++i) {
    std::string_view text = line_text(lines[i]);
    std::size_t spaces = leading_spaces(text);
    std::string_view rest = text.substr(spaces);
    if (spaces == indent && !rest.empty() && rest.front() != '#') {
      entries.push_back({std::string(rest.substr(0, rest.find(':'))), i, 1});
    } else if (spaces > indent && !rest.empty() && !entries.empty() &&
               entries.back().first + entries.back().count == i) {
      ++entries.back().count;
    }
  }
  return entries;
}

namespace {

std::optional<PlainValue> text_value(const std::optional<std::string>& v) {
  if (!v) return std::nullopt;
  return PlainValue(*v);
}

// Letters and digits in the Unicode sense: Alphabetic, or a number category.
bool is_alphanumeric(char32_t cp) {
  const UChar32 c = static_cast<UChar32>(cp);
  if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) return true;
  const int8_t type = u_charType(c);
  return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

// Accepts names that can stand unquoted before a colon: "born_2" passes, "a b", "a:b" and the
// empty name do not. edit_meta needs this because meta_entries compares raw text, where a quoted
// spelling would not match. Bytes that do not decode as UTF-8 are refused.
bool is_meta_name(std::string_view name) {
  if (name.empty()) return false;
  std::size_t pos = 0;
  while (pos < name.size()) {
    char32_t cp = 0;
    std::size_t n = decode_utf8(name, pos, cp);
    if (n == 0) return false;
    bool ok = cp == '-' || cp == '_' || (cp >= '0' && cp <= '9') || (cp >= 'a' && cp <= 'z') ||
              (cp >= 'A' && cp <= 'Z') || (cp >= 0x80 && is_alphanumeric(cp));
    if (!ok) return false;
    pos += n;
  }
  return true;
}

// The `meta` block edited name by name.
bool edit_meta(YamlLines& lines, std::string_view eol, const PlainMap& old_map,
               const PlainMap& new_map, std::span<const std::string_view> key_order) {
  // Collects names that were removed, added or given another value: from {a: 1, b: 2} to {b: 3, c:
  // 4} gives a, b and c. The set drops the double entry for b and fixes the order of the edits.
  std::set<std::string> changed;
  for (const auto& [k, v] : old_map) {
    auto it = new_map.find(k);
    if (it == new_map.end() || it->second != v) changed.insert(k);
  }
  for (const auto& [k, v] : new_map) {
    auto it = old_map.find(k);
    if (it == old_map.end() || it->second != v) changed.insert(k);
  }
  for (const auto& k : changed)
    if (!is_meta_name(k)) return false;
  TopKeyLine found = yaml_top_key_line(lines, "meta");
  if (found.found == TopKeyLine::Found::Several) return false;
  if (found.found == TopKeyLine::Found::None) {
    // The old record has fields but no plain "meta" line was found, so the block is written in a
    // form this code cannot locate; adding a second one would duplicate the key.
    if (!old_map.empty()) return false;
    std::vector<std::string> block;
    block.push_back("meta:" + std::string(eol));
    for (const auto& [k, v] : new_map) {
      auto line = render_entry_line(k, v);
      if (!line) return false;
      block.push_back("  " + *line + std::string(eol));
    }
    auto pos = insertion_line(lines, "meta", key_order);
    if (!pos) return false;
    insert_lines(lines, eol, *pos, block);
    return true;
  }
  const std::size_t s = found.index;
  std::size_t e = yaml_top_block_end(lines, s);
  // Skips the five characters of "meta:". A comment may follow there, but a value such as "{a: 1}"
  // sits on the key line itself and cannot be edited line by line.
  std::string_view head = trim_white(line_text(lines[s]).substr(5));
  if (!head.empty() && head.front() != '#') return false;
  // The first line that is neither blank nor a comment sets the indent for new lines, and 2 serves
  // when there is none. Entries of a block must share one indent to stay in the same mapping.
  std::size_t indent = 2;
  for (std::size_t i = s + 1; i < e; ++i) {
    std::string_view t = trim_white(lines[i]);
    if (t.empty() || t.front() == '#') continue;
    indent = leading_spaces(lines[i]);
    break;
  }
  // A field written at column 0 would become a top-level key.
  if (indent == 0) return false;
  const std::string pad(indent, ' ');
  for (const auto& k : changed) {
    // Read again for each name, because the erase and insert below shift the line numbers; `e` is
    // moved along with them so that it stays one past the block.
    std::vector<MetaEntry> entries = meta_entries(lines, s + 1, e, indent);
    auto entry = std::find_if(entries.begin(), entries.end(), [&](const MetaEntry& m) { return m.key == k; });
    auto it = new_map.find(k);
    if (entry != entries.end()) {
      // An entry that covers several lines is refused, since replacing its first line would leave
      // the rest behind.
      if (entry->count > 1) return false;
      if (it == new_map.end()) {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(entry->first));
        --e;
        continue;
      }
      auto line = render_entry_line(k, it->second);
      if (!line) return false;
      // Keeps the line end the replaced line had, so a file with mixed ends changes no more than
      // needed. A last line without one gets the document's.
      std::string_view own_end = line_end_of(lines[entry->first]);
      lines[entry->first] = pad + *line + std::string(own_end.empty() ? eol : own_end);
      continue;
    }
    if (it == new_map.end()) continue;
    auto line = render_entry_line(k, it->second);
    if (!line) return false;
    std::size_t at = s + 1;
    if (!entries.empty()) {
      // Goes before the first entry with a greater name, else after the last line of the last
      // entry: with a and d present, c lands before d and e after it. In a block that is not
      // sorted this still finds a valid place, though not a sorted one.
      auto greater = std::find_if(entries.begin(), entries.end(), [&](const MetaEntry& m) { return m.key > k; });
      at = greater != entries.end() ? greater->first : entries.back().first + entries.back().count;
    }
    std::string new_line = pad + *line + std::string(eol);
    insert_lines(lines, eol, at, std::span<const std::string>(&new_line, 1));
    ++e;
  }
  // With no entries left the "meta:" line goes too, together with comments and blank lines in the
  // block.
  if (meta_entries(lines, s + 1, e, indent).empty())
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(s), lines.begin() + static_cast<std::ptrdiff_t>(e));
  return true;
}

// A line's plain key: no leading blank, "#" or "-", a colon, and before it a
// non-empty text without spaces or quotes.
std::optional<std::string_view> plain_key(std::string_view line) {
  if (line.empty() || line[0] == ' ' || line[0] == '\t' || line[0] == '#' || line[0] == '-') return std::nullopt;
  std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  std::string_view key = line.substr(0, colon);
  if (key.find_first_of(" \"'") != std::string_view::npos) return std::nullopt;
  return key;
}

// Takes out the one kept key that can be edited here, so that a difference in another kept key can
// be told apart and refused.
PlainMap kept_without_compile(const PlainMap& kept) {
  PlainMap out = kept;
  out.erase("compile");
  return out;
}

}  // namespace

std::optional<std::string> edit_front_matter_in_place(std::string_view yaml, std::string_view eol,
                                                      const DocMeta& old_meta, const DocMeta& new_meta,
                                                      std::span<const std::string_view> key_order) {
  // A changed id is not handled in place, nor is a change to a kept key other than `compile`.
  if (old_meta.id != new_meta.id) return std::nullopt;
  if (kept_without_compile(old_meta.kept) != kept_without_compile(new_meta.kept)) return std::nullopt;
  YamlLines lines = cut_yaml_lines(yaml);
  auto set_line = [&](std::string_view key, const std::optional<PlainValue>& old_v,
                      const std::optional<PlainValue>& new_v) {
    // Equal values return before the lines are searched, so a key written in an unusual form
    // blocks the edit just when its own value changes. With no new value, `line` stays empty and
    // the call is told to set no line.
    if (old_v == new_v) return true;
    std::optional<std::string> line;
    if (new_v) {
      line = render_entry_line(key, *new_v);
      if (!line) return false;
    }
    return yaml_set_top_key(lines, eol, key, line, key_order);
  };
  // An empty list counts as no value, as in the canonical writer, so clearing the keywords does
  // not write "keywords: []".
  auto keywords = [](const DocMeta& m) -> std::optional<PlainValue> {
    if (m.keywords.empty()) return std::nullopt;
    return PlainValue(m.keywords);
  };
  auto target = [](const DocMeta& m) -> std::optional<PlainValue> {
    if (!m.target) return std::nullopt;
    return PlainValue(*m.target);
  };
  if (!set_line("title", text_value(old_meta.title), text_value(new_meta.title)) ||
      !set_line("label", text_value(old_meta.label), text_value(new_meta.label)) ||
      !set_line("status", text_value(old_meta.status), text_value(new_meta.status)) ||
      !set_line("synopsis", text_value(old_meta.synopsis), text_value(new_meta.synopsis)) ||
      !set_line("keywords", keywords(old_meta), keywords(new_meta)) ||
      !set_line("target", target(old_meta), target(new_meta)) ||
      !set_line("trashed_from", text_value(old_meta.trashed_from), text_value(new_meta.trashed_from)))
    return std::nullopt;
  if (old_meta.meta != new_meta.meta && !edit_meta(lines, eol, old_meta.meta, new_meta.meta, key_order))
    return std::nullopt;
  auto old_compile = old_meta.kept.find("compile");
  auto new_compile = new_meta.kept.find("compile");
  bool old_has = old_compile != old_meta.kept.end(), new_has = new_compile != new_meta.kept.end();
  if (old_has != new_has || (old_has && old_compile->second != new_compile->second)) {
    std::optional<std::string> line;
    if (new_has) {
      // Uses the block form because the canonical writer does so for kept keys; a value that needs
      // more than one line ends the edit.
      line = render_entry_line("compile", new_compile->second, true);
      if (!line) return std::nullopt;
    }
    // `compile` is not a declared key, so the order is taken from the keys already in the text,
    // with `compile` put last to place a new line after them. The names are copied into strings
    // because the call below edits `lines` while it still reads the order.
    std::vector<std::string> keys;
    for (const auto& l : lines)
      if (auto k = plain_key(line_text(l))) keys.emplace_back(*k);
    keys.emplace_back("compile");
    std::vector<std::string_view> order(keys.begin(), keys.end());
    if (!yaml_set_top_key(lines, eol, "compile", line, order)) return std::nullopt;
  }
  return join_yaml_lines(lines);
}

std::optional<std::string> edit_front_matter_in_place_std(std::string_view yaml, std::string_view eol,
                                                          const DocMeta& old_meta, const DocMeta& new_meta) {
  return edit_front_matter_in_place(yaml, eol, old_meta, new_meta, kStandardKeyOrder);
}

std::optional<std::string> edit_meta_in_text(std::string_view text, const DocMeta& old_meta,
                                             const DocMeta& new_meta,
                                             std::span<const std::string_view> key_order) {
  FrontMatterSplit split = read_document_lenient(text);
  if (!split.has_front_matter) return std::nullopt;
  auto yaml = edit_front_matter_in_place(split.yaml, split.eol, old_meta, new_meta, key_order);
  if (!yaml) return std::nullopt;
  // split.yaml is a view into `text`, so the pointer difference is its offset. What lies before
  // and after, fences and body included, is copied byte for byte.
  const std::size_t yaml_begin = static_cast<std::size_t>(split.yaml.data() - text.data());
  const std::size_t yaml_end = yaml_begin + split.yaml.size();
  std::string out(text.substr(0, yaml_begin));
  out += *yaml;
  out += text.substr(yaml_end);
  // The line edits work on text without parsing it, so the result is read again and must give
  // exactly the new record. An edit that YAML understands differently, such as one that leaves a
  // removed field in place, ends as none here. edit_front_matter_in_place has no such check of its
  // own.
  auto check = read_document(out);
  if (!check.ok() || !check.value().split.has_front_matter || check.value().meta != new_meta)
    return std::nullopt;
  return out;
}

std::optional<std::string> edit_meta_in_text_std(std::string_view text, const DocMeta& old_meta,
                                                 const DocMeta& new_meta) {
  return edit_meta_in_text(text, old_meta, new_meta, kStandardKeyOrder);
}

}  // namespace vorin
