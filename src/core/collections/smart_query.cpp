/*
 * Evaluates a smart query in two steps: the query's text and filters are first brought into a
 * comparable form, then the leaf documents under the store's root are tested against the metadata
 * filters, the mentions and the text, in that order. A document has to pass every condition given,
 * while within one condition a single matching value, id or text field is enough. A pattern that
 * does not compile ends the evaluation before any document is looked at.
 */
#include "core/collections/smart_query.hpp"

#include <map>
#include <unordered_map>

#include "core/binder/collect_leaf_docs.hpp"
#include "core/codex/codex_index.hpp"
#include "core/collections/collections_file.hpp"
#include "platform/unicode/case_mapping.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

std::string normalized(std::string_view value) { return to_lower_full(trim_white_space(value)); }

// Trimmed, lower-cased accepted values per key, in key order; the mentions list apart.
struct PreparedFilters {
  std::map<std::string, std::vector<std::string>> accepted;
  std::vector<std::string> mentions;
};

PreparedFilters prepare_filters(const SmartQuery& query) {
  PreparedFilters out;
  for (const auto& [key, values] : query.filters) {
    // Mention ids are trimmed but keep their case, because they are looked up as exact keys in the
    // codex index.
    if (key == "mentions") {
      for (const std::string& v : values) out.mentions.emplace_back(trim_white_space(v));
      continue;
    }
    // An empty value list sets no condition; kept, it would be a list that no document can match.
    if (values.empty()) continue;
    auto& accepted = out.accepted[key];
    for (const std::string& v : values) accepted.push_back(normalized(v));
  }
  return out;
}

using NameTable = std::unordered_map<std::string, std::vector<std::string>>;

// Maps an entry's id to its title and its enabled aliases, so that a meta field holding an id can
// also be found by name.
NameTable codex_name_table(const ProjectState& state) {
  NameTable table;
  for (const CodexEntry& entry : codex_index_of(state).entries) {
    auto& names = table[entry.id];
    names.push_back(entry.title);
    for (const Alias& alias : entry.aliases)
      if (!alias.disabled) names.push_back(alias.text);
  }
  return table;
}

// Numbers take their dumped text, so the integer 3 matches the filter value "3". Null, objects and
// nested arrays add nothing.
void add_scalar(const PlainValue& value, std::vector<std::string>& out) {
  if (value.is_string()) {
    out.push_back(value.get<std::string>());
  } else if (value.is_boolean()) {
    out.push_back(value.get<bool>() ? "true" : "false");
  } else if (value.is_number()) {
    out.push_back(value.dump());
  }
}

// The document's values for a key; none when a "meta." field is missing.
std::optional<std::vector<std::string>> doc_values(const DocMeta& meta, const std::string& key,
                                                   const NameTable& names) {
  std::vector<std::string> out;
  if (key == "status") {
    if (meta.status) out.push_back(*meta.status);
  } else if (key == "label") {
    if (meta.label) out.push_back(*meta.label);
  } else if (key == "keywords") {
    out = meta.keywords;
  } else {
    // Drops the five bytes of "meta.", so "meta.pov" looks up "pov". Callers check is_known_key
    // first, as substr throws on a key shorter than that.
    auto it = meta.meta.find(key.substr(5));
    if (it == meta.meta.end()) return std::nullopt;
    if (it->second.is_array()) {
      for (const PlainValue& item : it->second) add_scalar(item, out);
    } else {
      add_scalar(it->second, out);
    }
    // The count is taken before names are appended, so only the document's own values are looked
    // up as entry ids, not the names added for them.
    const std::size_t own = out.size();
    for (std::size_t i = 0; i < own; ++i) {
      auto entry = names.find(std::string(trim_white_space(out[i])));
      if (entry != names.end()) out.insert(out.end(), entry->second.begin(), entry->second.end());
    }
  }
  return out;
}

bool is_known_key(const std::string& key) {
  return key == "status" || key == "label" || key == "keywords" || key.starts_with("meta.");
}

bool passes_filters(const DocMeta& meta, const PreparedFilters& filters, const NameTable& names) {
  for (const auto& [key, accepted] : filters.accepted) {
    // A filter with an unknown key is ignored and does not exclude the document.
    if (!is_known_key(key)) continue;
    auto values = doc_values(meta, key, names);
    if (!values) return false;
    bool any = false;
    for (const std::string& value : *values) {
      const std::string v = normalized(value);
      if (std::find(accepted.begin(), accepted.end(), v) != accepted.end()) {
        any = true;
        break;
      }
    }
    if (!any) return false;
  }
  return true;
}

bool mentions_any(const ProjectState& state, const std::string& doc, const std::vector<std::string>& ids) {
  const CodexIndex& index = codex_index_of(state);
  auto record = index.records.find(doc);
  if (record == index.records.end()) return false;
  for (const std::string& id : ids)
    if (record->second.mentions.find(id) != record->second.mentions.end()) return true;
  return false;
}

}  // namespace

// Blank text gives a matcher without pattern or needle, which matches everything. Other text is
// used untrimmed, so spaces around it count in the search.
Result<TextMatcher> text_matcher_of(const SmartQuery& query) {
  TextMatcher matcher;
  matcher.case_sensitive = query.case_sensitive;
  if (!query.text || trim_white_space(*query.text).empty()) return matcher;
  if (query.regex) {
    matcher.pattern = TRY(Regex::compile(*query.text, RegexOptions{.case_insensitive = !query.case_sensitive}));
  } else {
    matcher.needle = query.case_sensitive ? *query.text : to_lower_full(*query.text);
  }
  return matcher;
}

bool text_matcher_matches(const TextMatcher& matcher, std::string_view text) {
  if (matcher.pattern) return matcher.pattern->search(text).has_value();
  if (!matcher.needle) return true;
  if (matcher.case_sensitive) return text.find(*matcher.needle) != std::string_view::npos;
  return to_lower_full(text).find(*matcher.needle) != std::string::npos;
}

Result<std::vector<std::string>> smart_query_eval(const ProjectState& state, const SmartQuery& query) {
  const TextMatcher matcher = TRY(text_matcher_of(query));
  const bool has_text = matcher.pattern || matcher.needle;
  std::vector<TextScope> fields = query.scope;
  if (fields.empty()) fields = {TextScope::Title, TextScope::Synopsis, TextScope::Body};
  const PreparedFilters filters = prepare_filters(query);
  // The name table is built once for all documents, and only when a meta filter needs it.
  NameTable names;
  for (const auto& [key, accepted] : filters.accepted)
    if (key.starts_with("meta.")) {
      names = codex_name_table(state);
      break;
    }

  std::vector<std::string> candidates;
  collect_leaf_docs(state.store, state.store.root_id, candidates);
  std::vector<std::string> out;
  for (const std::string& id : candidates) {
    const StoredNode& node = state.store.nodes.at(id);
    const DocData* doc = node.doc();
    if (doc == nullptr) continue;
    if (!passes_filters(doc->meta, filters, names)) continue;
    if (!filters.mentions.empty() && !mentions_any(state, id, filters.mentions)) continue;
    if (has_text) {
      bool found = false;
      for (TextScope field : fields) {
        std::string text;
        if (field == TextScope::Title) text = node_display_title(node);
        if (field == TextScope::Synopsis) text = doc->meta.synopsis.value_or("");
        // The body is searched through a view without a copy; `text` holds the title or synopsis
        // for this turn of the loop.
        found = text_matcher_matches(matcher, field == TextScope::Body ? std::string_view(doc->body) : text);
        if (found) break;
      }
      if (!found) continue;
    }
    out.push_back(id);
  }
  return out;
}

}  // namespace vorin
