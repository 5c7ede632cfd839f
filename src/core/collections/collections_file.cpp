/*
 * Turns the YAML list into entries and entries back into text. Parsing gives each list item one
 * slot, holding either a collection or the raw value, so an entry's index equals its place in the
 * list. Each readable entry also remembers how it was read, and the writers compare against that
 * to decide whether odd values go back unchanged. Saving renders the whole list, tries an edit of
 * the current text beside it, and takes the edit only if both read back equal. The caller changes
 * the entries first and then passes the matching change.
 */
#include "core/collections/collections_file.hpp"

#include <algorithm>

#include "base/log_line.hpp"
#include "base/utf8.hpp"
#include "core/values/plain_value_yaml.hpp"
#include "core/yaml_edit/pad_flow_braces.hpp"
#include "platform/unicode/case_mapping.hpp"
#include "platform/unicode/trim.hpp"
#include "platform/yaml/yaml_reader.hpp"
#include "platform/yaml/yaml_writer.hpp"

namespace vorin {
namespace {

// Keys listed here are handled by the reader and kept out of `other_keys`. The writer sets
// `other_keys` last, so a handled key missing from this list would overwrite its edited value with
// the old one.
constexpr std::string_view kEntryKeys[] = {"id", "name", "kind", "color", "items", "query"};
constexpr std::string_view kQueryKeys[] = {"text", "regex", "case", "scope", "filters"};
// The position is the numeric value of the TextScope, cast both ways, so the order must follow the
// enumerators.
constexpr std::string_view kScopeNames[] = {"title", "synopsis", "body"};

bool is_one_of(std::string_view key, std::span<const std::string_view> keys) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool is_blank(std::string_view text) { return trim_white_space(text).empty(); }

// A scalar as text: booleans and numbers in their written form; nothing for
// a list, a map or null.
std::optional<std::string> scalar_text(const PlainValue* value) {
  if (value == nullptr) return std::nullopt;
  if (value->is_string()) return value->get<std::string>();
  if (value->is_boolean()) return value->get<bool>() ? "true" : "false";
  if (value->is_number()) return value->dump();
  return std::nullopt;
}

// Null when the key is absent. The pointer leads into `map` and is good only while that value
// lives unchanged.
const PlainValue* key_of(const PlainValue& map, std::string_view key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : &*it;
}

// A list of texts: nothing for null or a map, the scalar items of a list, a scalar alone.
std::vector<std::string> text_list(const PlainValue* value) {
  // Items that are null, lists or maps are left out: `[a, [b], 3]` gives "a" and "3", and a lone
  // `ch1` gives a list of one.
  std::vector<std::string> out;
  if (value == nullptr || value->is_null() || value->is_object()) return out;
  if (value->is_array()) {
    for (const PlainValue& item : *value)
      if (auto text = scalar_text(&item)) out.push_back(*text);
    return out;
  }
  if (auto text = scalar_text(value)) out.push_back(*text);
  return out;
}

PlainMap other_keys(const PlainValue& map, std::span<const std::string_view> known) {
  PlainMap out;
  for (auto it = map.begin(); it != map.end(); ++it)
    if (!is_one_of(it.key(), known)) out.emplace(it.key(), it.value());
  return out;
}

void read_query(const PlainValue& query, StoredCollection& stored) {
  SmartQuery q;
  q.text = scalar_text(key_of(query, "text"));
  drop_blank_search_text(q);
  const PlainValue* regex = key_of(query, "regex");
  // Only a real YAML boolean switches the flag on; the quoted text "true" leaves it false, as does
  // a missing key.
  q.regex = regex != nullptr && regex->is_boolean() && regex->get<bool>();
  const PlainValue* case_flag = key_of(query, "case");
  q.case_sensitive = case_flag != nullptr && case_flag->is_boolean() && case_flag->get<bool>();
  // A single value counts as a list of one. With `[body, notes]`, "body" is found at position 2
  // and becomes that TextScope, while "notes" goes to `raw_scope`; an item that is not a string
  // goes there too.
  if (const PlainValue* scope = key_of(query, "scope")) {
    std::vector<PlainValue> items;
    if (scope->is_array()) {
      items.assign(scope->begin(), scope->end());
    } else {
      items.push_back(*scope);
    }
    for (const PlainValue& item : items) {
      const auto text = item.is_string() ? std::optional<std::string>(item.get<std::string>()) : std::nullopt;
      auto at = text ? std::find(std::begin(kScopeNames), std::end(kScopeNames), *text) : std::end(kScopeNames);
      if (at != std::end(kScopeNames)) {
        q.scope.push_back(static_cast<TextScope>(at - std::begin(kScopeNames)));
      } else {
        stored.raw_scope.push_back(item);
      }
    }
  }
  if (const PlainValue* filters = key_of(query, "filters"); filters != nullptr && filters->is_object())
    for (auto it = filters->begin(); it != filters->end(); ++it) q.filters[it.key()] = text_list(&it.value());
  stored.query_other_keys = other_keys(query, kQueryKeys);
  stored.current.query = std::move(q);
}

// Gives nothing when the item is no mapping, has no usable id or names no known kind; the caller
// then keeps the raw value. A numeric id is accepted as its text, so `id: 12` becomes "12".
std::optional<StoredCollection> read_entry(const PlainValue& item, bool log) {
  auto skip = [&](std::string message) -> std::optional<StoredCollection> {
    if (log) log_line(std::string(kCollectionsFile) + message);
    return std::nullopt;
  };
  if (!item.is_object()) return skip(": an entry that is not a mapping was skipped");
  const auto id = scalar_text(key_of(item, "id"));
  if (!id || is_blank(*id)) return skip(": an entry without an `id` was skipped");
  const auto kind = scalar_text(key_of(item, "kind"));
  if (!kind || (*kind != "manual" && *kind != "smart"))
    return skip(": `" + *id + "` has unknown kind " + (kind ? "Some(\"" + *kind + "\")" : std::string("None")) + ", skipped");

  StoredCollection stored;
  Collection& c = stored.current;
  c.id = *id;
  c.name = scalar_text(key_of(item, "name")).value_or("");
  c.kind = *kind == "smart" ? CollectionKind::Smart : CollectionKind::Manual;
  if (const PlainValue* color = key_of(item, "color")) {
    const auto text = scalar_text(color);
    // Case and outer white space do not matter. A colour that still names no ink shows as Fuji,
    // and its raw value is kept so that saving an unrelated change does not lose it.
    const auto ink = text ? ink_from_text(to_lower_full(trim_white_space(*text))) : std::nullopt;
    c.color = ink.value_or(Ink::Fuji);
    if (!ink) stored.raw_color = *color;
  }
  if (c.kind == CollectionKind::Smart) {
    const PlainValue* query = key_of(item, "query");
    if (query != nullptr && query->is_object()) {
      read_query(*query, stored);
    } else {
      // A smart collection holds a query even when the file gives none, which lets the writer omit
      // an empty one.
      c.query = SmartQuery{};
    }
  } else {
    c.items = text_list(key_of(item, "items"));
  }
  stored.other_keys = other_keys(item, kEntryKeys);
  // Taken after `c` is completely filled: the writers treat a difference between the two copies as
  // an edit and would then drop the raw colour or scope items.
  stored.as_read = c;
  return stored;
}

// Only values that differ from the defaults are written, so an untouched query comes out as an
// empty object. The ordered JSON type keeps the keys in the order they are set here.
nlohmann::ordered_json query_value(const StoredCollection& stored) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  const SmartQuery q = stored.current.query.value_or(SmartQuery{});
  if (q.text && !is_blank(*q.text)) out["text"] = *q.text;
  if (q.regex) out["regex"] = true;
  if (q.case_sensitive) out["case"] = true;
  nlohmann::ordered_json scope = nlohmann::ordered_json::array();
  for (TextScope s : q.scope) scope.push_back(std::string(kScopeNames[static_cast<int>(s)]));
  // Unknown scope items go back only while the query equals the one read. Once it is edited, the
  // new scope stands alone.
  if (stored.current.query == stored.as_read.query)
    for (const PlainValue& raw : stored.raw_scope) scope.push_back(ordered_plain_value(raw));
  if (!scope.empty()) out["scope"] = std::move(scope);
  if (!q.filters.empty()) {
    nlohmann::ordered_json filters = nlohmann::ordered_json::object();
    for (const auto& [key, values] : q.filters) filters[key] = values;
    out["filters"] = std::move(filters);
  }
  for (const auto& [key, value] : stored.query_other_keys) out[key] = ordered_plain_value(value);
  return out;
}

nlohmann::ordered_json entry_value(const StoredCollection& stored) {
  const Collection& c = stored.current;
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["id"] = c.id;
  out["name"] = c.name;
  out["kind"] = c.kind == CollectionKind::Smart ? "smart" : "manual";
  // The unreadable colour survives until another ink is chosen. Otherwise Fuji is left out, since
  // the reader falls back to it.
  if (stored.raw_color && c.color == stored.as_read.color) {
    out["color"] = ordered_plain_value(*stored.raw_color);
  } else if (c.color != Ink::Fuji) {
    out["color"] = std::string(kInkNames[static_cast<int>(c.color)]);
  }
  if (c.kind == CollectionKind::Smart) {
    nlohmann::ordered_json query = query_value(stored);
    if (!query.empty()) out["query"] = std::move(query);
  } else if (!c.items.empty()) {
    out["items"] = c.items;
  }
  for (const auto& [key, value] : stored.other_keys) out[key] = ordered_plain_value(value);
  return out;
}

// Strips the end of the rendered value so that the caller's line ending is the only one on the
// line.
std::string trim_end(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
    text.pop_back();
  return text;
}

// Lines with their terminators.
std::vector<std::string_view> split_lines(std::string_view text) {
  // The pieces joined again give the exact text, which the edit relies on to copy untouched lines.
  // "a\nb" gives "a\n" and "b"; empty text gives no lines. The views point into `text`.
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    end = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

// Line numbers counted from zero, not byte offsets.
struct Span {
  std::size_t first = 0;
  std::size_t last = 0;  // inclusive
};

// The line spans of the entries; none when a line is neither an entry, its
// indented continuation, a comment nor blank.
std::optional<std::vector<Span>> entry_spans(const std::vector<std::string_view>& lines) {
  std::vector<Span> spans;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    // Blank lines and comments at the margin do not extend an entry, so those after it survive its
    // removal. Between an entry and a later indented line they fall inside the span. The lines `-
    // id: a`, `  name: x`, `# note`, `- id: b` give the spans 0 to 1 and 3 to 3.
    if (is_blank(line) || line.starts_with("#")) continue;
    if (line == "-" || line.starts_with("- ") || line.starts_with("-\t")) {
      spans.push_back({i, i});
    } else if ((line.starts_with(" ") || line.starts_with("\t")) && !spans.empty()) {
      spans.back().last = i;
    } else {
      // Such text includes a `---` marker or a list written as one bracketed value, where lines
      // and entries do not match up.
      return std::nullopt;
    }
  }
  return spans;
}

}  // namespace

void drop_blank_search_text(SmartQuery& query) {
  if (query.text && is_blank(*query.text)) query.text.reset();
}

// Both copies start equal and nothing raw is held, so the entry is written from the record alone.
StoredCollection stored_collection_new(const Collection& collection) {
  StoredCollection stored;
  stored.current = collection;
  stored.as_read = collection;
  return stored;
}

Result<std::vector<CollectionEntry>, std::string> collections_read_text(std::string_view text, bool log) {
  if (!is_valid_utf8(text)) return std::string("the file is not UTF-8 text");
  auto node = read_yaml(text);
  if (!node.ok()) return node.error().text();
  const PlainValue value = plain_value_from_yaml(node.value());
  std::vector<CollectionEntry> entries;
  // A null document is an empty list, not an error.
  if (value.is_null()) return entries;
  if (!value.is_array()) return std::string("not a list of collections");
  for (const PlainValue& item : value) {
    CollectionEntry entry;
    entry.stored = read_entry(item, log);
    // An unreadable item still takes its slot. Dropping it would shift later indexes and delete it
    // from the file at the next full write.
    if (!entry.stored) entry.raw = item;
    entries.push_back(std::move(entry));
  }
  return entries;
}

// Unreadable entries are passed over, so positions here can differ from those in `entries`: with a
// raw entry first, the collection at index 1 there is at 0 here.
std::vector<Collection> collections_of_entries(const std::vector<CollectionEntry>& entries) {
  std::vector<Collection> out;
  for (const CollectionEntry& entry : entries)
    if (entry.stored) out.push_back(entry.stored->current);
  return out;
}

std::string render_collection_line(const CollectionEntry& entry, std::string_view eol) {
  const std::string flow = entry.stored ? yaml_flow_value(entry_value(*entry.stored)) : yaml_flow_value(entry.raw);
  return "- " + pad_flow_braces(trim_end(flow)) + std::string(eol);
}

std::string write_collections_text(const std::vector<CollectionEntry>& entries, std::string_view eol) {
  std::string out;
  for (const CollectionEntry& entry : entries) out += render_collection_line(entry, eol);
  return out;
}

std::optional<std::string> edit_collections_in_place(std::string_view text, std::string_view eol,
                                                     const std::vector<CollectionEntry>& entries,
                                                     const CollectionChange& change) {
  const std::vector<std::string_view> lines = split_lines(text);
  const auto spans = entry_spans(lines);
  if (!spans) return std::nullopt;
  // The text still shows the state before the change, so its entry count is worked out backwards:
  // three entries after an append mean two in the text, three after a removal mean four. A
  // mismatch means the line scan misread the text.
  std::size_t before = entries.size();
  if (change.kind == CollectionChangeKind::Appended) before = entries.size() - 1;
  if (change.kind == CollectionChangeKind::Removed) before = entries.size() + 1;
  if (spans->size() != before) return std::nullopt;

  std::string out;
  if (change.kind == CollectionChangeKind::Appended) {
    out = std::string(text);
    // Without this, the new entry would be glued to an unterminated last line.
    if (!out.empty() && out.back() != '\n') out += eol;
    out += render_collection_line(entries.back(), eol);
    return out;
  }
  // The index is not checked here and must be below the old entry count. For a removal it is the
  // place the entry had before it was taken out.
  const Span span = (*spans)[change.index];
  // Lines outside the span are copied as they are. A replaced entry is written once, at its first
  // line, so one spread over several lines shrinks to one; a removed entry writes nothing.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i < span.first || i > span.last) {
      out += lines[i];
    } else if (i == span.first && change.kind == CollectionChangeKind::Replaced) {
      out += render_collection_line(entries[change.index], eol);
    }
  }
  return out;
}

std::string collections_text_to_save(const std::optional<std::string>& current,
                                     const std::vector<CollectionEntry>& entries, const CollectionChange& change) {
  // No current file counts as empty text, so the first collection can go through the append path.
  const std::string_view now = current ? std::string_view(*current) : std::string_view();
  // One CRLF anywhere makes the written lines use CRLF.
  const std::string_view eol = now.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
  std::string full = write_collections_text(entries, eol);
  if (auto edited = edit_collections_in_place(now, eol, entries, change)) {
    // Read without logging, as unreadable entries would otherwise be reported twice more at each
    // save.
    auto a = collections_read_text(*edited, false);
    auto b = collections_read_text(full, false);
    const bool same = a.ok() == b.ok() && (!a.ok() || a.value() == b.value());
    if (same) return *edited;
  }
  log_line(std::string(kCollectionsFile) + ": not editable line by line, rewriting the file");
  // The full text is built from entries alone, so comments and blank lines of the old file are
  // gone.
  return full;
}

}  // namespace vorin
