/*
 * Writes codex front matter as YAML, either as single lines for one value or as a whole block. The
 * line makers return text without a final line break, and none for an empty list, so that a caller
 * can place or skip the line. render_meta_block and codex_meta_to_yaml return complete lines
 * instead. render_codex_entry settles the title, has codex_meta_to_yaml write the keys in a fixed
 * order and sets the "---" lines around them. Stored values mostly go back as they were kept,
 * including ones the reader could not use.
 */
#include "core/codex/codex_entry_writer.hpp"

#include <cstdio>

#include "core/codex/codex_entry_reader.hpp"
#include "core/yaml_edit/pad_flow_braces.hpp"
#include "core/yaml_edit/yaml_entry_text.hpp"
#include "platform/yaml/yaml_writer.hpp"

namespace vorin {

namespace {

// The eleven keys the codex writes itself.
constexpr std::string_view kCodexOwnKeys[] = {"id",       "title",          "kind", "aliases", "summary", "tint",
                                              "portrait", "portrait_focus", "link", "name",    "family"};

bool is_codex_own_key(std::string_view key) {
  for (std::string_view k : kCodexOwnKeys)
    if (k == key) return true;
  return false;
}

const PlainValue* find_key(const PlainMap& map, std::string_view key) {
  auto it = map.find(std::string(key));
  return it == map.end() ? nullptr : &it->second;
}

// The result is a view into `text`, so both callers use it up within the expression that makes
// that text.
std::string_view without_final_breaks(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

void add_line(std::string& out, std::string_view line) {
  out += line;
  out += '\n';
}

// The writer's text as it is: its final line break stays, so that a block
// scalar that keeps trailing line breaks ("|+") keeps them.
void add_entry(std::string& out, std::string_view key, const PlainValue& value) {
  out += yaml_entry_text(key, value);
}

void add_stored(std::string& out, const DocMeta& fm, std::string_view key) {
  if (const PlainValue* value = find_key(fm.kept, key)) add_entry(out, key, *value);
}

std::string flow_list_line(std::string_view key, const nlohmann::ordered_json& list) {
  return pad_flow_braces(without_final_breaks(yaml_flow_entry(key, list)));
}

}  // namespace

std::optional<std::string> front_matter_line(const DocMeta& front_matter, std::string_view key) {
  const PlainValue* value = find_key(front_matter.kept, key);
  if (value == nullptr) return std::nullopt;
  return std::string(without_final_breaks(yaml_entry_text(key, *value)));
}

std::string short_float_text(float value) {
  char buffer[64];
  // Two decimals at most, then trailing zeros and a bare point go: 0.5 prints as "0.50" and ends
  // as "0.5", 1 prints as "1.00" and ends as "1".
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
  std::string text = buffer;
  if (text.find('.') != std::string::npos) {
    while (text.ends_with('0')) text.pop_back();
    if (text.ends_with('.')) text.pop_back();
  }
  // A tiny negative such as -0.001 prints as "-0.00" and is cut to "-0", which is written as plain
  // 0.
  if (text.empty() || text == "-0") return "0";
  return text;
}

std::string format_focus_pair(std::pair<float, float> focus) {
  return "portrait_focus: [" + short_float_text(focus.first) + ", " + short_float_text(focus.second) + "]";
}

nlohmann::ordered_json alias_list_json(const std::vector<Alias>& aliases) {
  auto list = nlohmann::ordered_json::array();
  for (const Alias& alias : aliases) {
    // An enabled alias with automatic case is written as a bare text, the short form
    // read_alias_list accepts. The others become a mapping that holds just the settings differing
    // from that.
    if (alias.case_ == AliasCase::Auto && !alias.disabled) {
      list.push_back(alias.text);
      continue;
    }
    // An ordered object keeps its keys as inserted, so `text` comes first in the written mapping.
    nlohmann::ordered_json item = {{"text", alias.text}};
    if (alias.case_ == AliasCase::Sensitive) item["case"] = "sensitive";
    if (alias.case_ == AliasCase::Insensitive) item["case"] = "insensitive";
    if (alias.disabled) item["disabled"] = true;
    list.push_back(std::move(item));
  }
  return list;
}

std::optional<std::string> render_alias_list(const std::vector<Alias>& aliases) {
  if (aliases.empty()) return std::nullopt;
  return flow_list_line("aliases", alias_list_json(aliases));
}

std::optional<std::string> render_family_links(const std::vector<FamilyLink>& links) {
  if (links.empty()) return std::nullopt;
  auto list = nlohmann::ordered_json::array();
  for (const FamilyLink& link : links)
    list.push_back({{"relation", family_relation_word(link.relation)}, {"of", link.of}});
  return flow_list_line("family", list);
}

std::string render_meta_block(const PlainMap& meta) {
  if (meta.empty()) return {};
  std::string out = "meta:\n";
  for (const auto& [key, value] : meta) {
    const std::string entry = yaml_entry_text(key, value);
    std::string_view text = entry;
    // Indents every line of the entry, not just the first, so that lists and block texts stay
    // nested under `meta`: "a: 1\n" becomes "  a: 1\n". The break at the end leaves an empty rest,
    // which ends the loop without an extra blank line.
    while (!text.empty()) {
      std::size_t nl = text.find('\n');
      out += "  ";
      add_line(out, text.substr(0, nl));
      if (nl == std::string_view::npos) break;
      text = text.substr(nl + 1);
    }
  }
  return out;
}

std::string codex_meta_to_yaml(const DocMeta& fm, CodexKind kind, std::string_view title) {
  std::string out;
  add_entry(out, "id", fm.id.value_or(""));
  add_entry(out, "title", std::string(title));
  // The kind and the title come from the arguments; a `kind` kept in the front matter is passed
  // over by the loop over the kept keys below.
  add_line(out, "kind: " + std::string(codex_kind_word(kind)));
  add_stored(out, fm, "aliases");
  for (std::string_view key : {"summary", "tint", "portrait"}) {
    const PlainValue* value = find_key(fm.kept, key);
    // A null here means no value, so the key is dropped instead of written back as null.
    if (value != nullptr && !value->is_null()) add_entry(out, key, *value);
  }
  if (const PlainValue* focus = find_key(fm.kept, "portrait_focus")) {
    // A usable focus is written clamped and rounded; one that cannot be read is put back as
    // stored, so the rewrite does not lose it.
    if (auto pair = read_portrait_focus(focus)) {
      add_line(out, format_focus_pair(*pair));
    } else {
      add_stored(out, fm, "portrait_focus");
    }
  }
  for (std::string_view key : {"link", "name", "family"}) add_stored(out, fm, key);
  out += render_meta_block(fm.meta);
  if (fm.label) add_entry(out, "label", *fm.label);
  if (fm.status) add_entry(out, "status", *fm.status);
  if (fm.synopsis) add_entry(out, "synopsis", *fm.synopsis);
  if (!fm.keywords.empty()) add_entry(out, "keywords", fm.keywords);
  if (fm.target) add_entry(out, "target", *fm.target);
  // Keys the codex does not know are carried over, so that rewriting the block keeps them. Its own
  // keys must be skipped, or they would appear twice.
  for (const auto& [key, value] : fm.kept)
    if (!is_codex_own_key(key)) add_entry(out, key, value);
  if (fm.trashed_from) add_entry(out, "trashed_from", *fm.trashed_from);
  return out;
}

std::string render_codex_entry(const DocMeta& front_matter, CodexKind kind, std::string_view fallback_title) {
  // The fallback serves for an absent title; a title that is present but empty is kept.
  std::string title = front_matter.title ? *front_matter.title : std::string(fallback_title);
  return "---\n" + codex_meta_to_yaml(front_matter, kind, title) + "---\n";
}

}  // namespace vorin
