/*
 * Turns the loosely typed values of a front matter block into a CodexEntry, one key at a time.
 * read_codex_front_matter looks each key up in the kept map and hands a pointer, null for an
 * absent key, to the reader for that key. Each reader checks the type itself and answers with an
 * empty result for a value it cannot use, so a bad key does not stop the others. Kind, title, id
 * and path come from the arguments rather than from the block. Warnings gather in the caller's
 * list in the order the keys are read.
 */
#include "core/codex/codex_entry_reader.hpp"

#include <algorithm>
#include <cmath>

#include "core/files/asset_link.hpp"
#include "core/values/json_scalar_text.hpp"
#include "platform/json/json_io.hpp"
#include "platform/unicode/case_mapping.hpp"
#include "platform/unicode/char_properties.hpp"
#include "platform/unicode/normalization.hpp"
#include "platform/unicode/trim.hpp"
#include "base/utf8.hpp"

namespace vorin {

namespace {

// The pointer leads into the map itself, so it holds as long as the map is left unchanged.
const PlainValue* find_key(const PlainMap& map, std::string_view key) {
  auto it = map.find(std::string(key));
  return it == map.end() ? nullptr : &it->second;
}

const PlainValue* find_member(const PlainValue& object, std::string_view key) {
  auto it = object.find(std::string(key));
  return it == object.end() ? nullptr : &*it;
}

std::string compact_json(const PlainValue& value) { return to_json_string(value); }

bool blank(std::string_view text) { return trim_white_space(text).empty(); }

std::optional<float> focus_coordinate(const PlainValue& value) {
  if (!value.is_number()) return std::nullopt;
  auto f = static_cast<float>(value.get<double>());
  // The check has to come before the clamp, which would turn infinity into 1 and let it pass as a
  // coordinate.
  if (!std::isfinite(f)) return std::nullopt;
  f = std::clamp(f, 0.0f, 1.0f);
  // Rounds to hundredths: 0.126 becomes 12.6, then 13, then 0.13.
  return std::round(f * 100.0f) / 100.0f;
}

std::optional<std::string> optional_text(const PlainValue& mapping, std::string_view key) {
  const PlainValue* v = find_member(mapping, key);
  if (v == nullptr) return std::nullopt;
  return json_scalar_to_string(*v);
}

}  // namespace

std::string join_words(std::string_view text) {
  std::string out;
  // npos means that no word is open. flush closes the open word, if there is one, and puts a space
  // before it unless it is the first: "  a  b " gives "a b".
  std::size_t word_start = std::string_view::npos;
  std::size_t pos = 0;
  auto flush = [&](std::size_t end) {
    if (word_start == std::string_view::npos) return;
    if (!out.empty()) out += ' ';
    out += text.substr(word_start, end - word_start);
    word_start = std::string_view::npos;
  };
  while (pos < text.size()) {
    char32_t c = 0;
    std::size_t n = decode_utf8(text, pos, c);
    // Bytes that do not decode still move the position by one, or the loop would not end.
    if (n == 0) n = 1;
    if (is_white_space(c)) {
      flush(pos);
    } else if (word_start == std::string_view::npos) {
      word_start = pos;
    }
    pos += n;
  }
  // A word that runs to the end of the text has no white space after it to close it.
  flush(text.size());
  return out;
}

std::vector<Alias> read_alias_list(const PlainValue* value, std::vector<std::string>& warnings) {
  std::vector<Alias> aliases;
  if (value == nullptr || value->is_null()) return aliases;
  // A value that is not a list counts as a list of one, so a lone text or mapping under the key
  // still gives an alias. The pointers lead into the caller's value, which is not copied.
  std::vector<const PlainValue*> items;
  if (value->is_array()) {
    for (const PlainValue& item : *value) items.push_back(&item);
  } else {
    items.push_back(value);
  }
  for (const PlainValue* item : items) {
    Alias alias;
    std::optional<std::string> text;
    if (item->is_object()) {
      if (const PlainValue* t = find_member(*item, "text")) text = json_scalar_to_string(*t);
      if (const PlainValue* c = find_member(*item, "case"); c != nullptr && c->is_string()) {
        const auto& word = c->get_ref<const std::string&>();
        if (word == "sensitive") {
          alias.case_ = AliasCase::Sensitive;
        } else if (word == "insensitive") {
          alias.case_ = AliasCase::Insensitive;
        } else if (word != "auto") {
          // An unknown word costs just the case setting: the alias stays, with its default case.
          warnings.push_back("unknown alias case `" + word + "`");
        }
      }
      if (const PlainValue* d = find_member(*item, "disabled"); d != nullptr && d->is_boolean())
        alias.disabled = d->get<bool>();
    } else {
      text = json_scalar_to_string(*item);
    }
    // Blankness is tested on a trimmed view, but the text is stored as written, with any white
    // space around it.
    if (!text || blank(*text)) {
      warnings.push_back("alias skipped: " + compact_json(*item));
      continue;
    }
    alias.text = std::move(*text);
    aliases.push_back(std::move(alias));
  }
  return aliases;
}

std::vector<FamilyLink> read_family_links(std::string_view path, const PlainValue* value,
                                          std::vector<std::string>& warnings) {
  std::vector<FamilyLink> links;
  if (value == nullptr || value->is_null()) return links;
  const std::string prefix = std::string(path) + ": ";
  // Unlike aliases, a single mapping is not taken as a list of one here; it gives a warning and no
  // links.
  if (!value->is_array()) {
    warnings.push_back(prefix + "`family` is not a list, ignored");
    return links;
  }
  for (const PlainValue& item : *value) {
    std::optional<FamilyLink> link;
    if (item.is_object()) {
      const PlainValue* relation = find_member(item, "relation");
      const PlainValue* of = find_member(item, "of");
      // Both members must be strings, and both are trimmed, so links that differ just in
      // surrounding white space count as repeats below. An unknown relation word or an empty `of`
      // leaves the link unset, and the item is skipped with a warning.
      if (relation != nullptr && relation->is_string() && of != nullptr && of->is_string()) {
        auto word = family_relation_from_word(trim_white_space(relation->get_ref<const std::string&>()));
        std::string_view other = trim_white_space(of->get_ref<const std::string&>());
        if (word && !other.empty()) link = FamilyLink{*word, std::string(other)};
      }
    }
    if (!link) {
      warnings.push_back(prefix + "family item skipped: " + compact_json(item));
      continue;
    }
    bool repeated = false;
    // Compares with the links kept so far, so the first of several equal links stays and the order
    // of the list is preserved.
    for (const FamilyLink& earlier : links) repeated = repeated || earlier == *link;
    if (repeated) {
      warnings.push_back(prefix + "a repeated family link skipped");
      continue;
    }
    links.push_back(std::move(*link));
  }
  return links;
}

std::optional<std::string> read_portrait_ref(const PlainValue* value) {
  if (value == nullptr || !value->is_string()) return std::nullopt;
  const auto& text = value->get_ref<const std::string&>();
  if (blank(text)) return std::nullopt;
  // The link is resolved as if it stood in a file directly inside codex/, whatever entry holds it.
  // The resolved path must then lie under _assets/ and have an image's name; anything else counts
  // as no portrait.
  auto path = parse_asset_link("codex/entry.md", text);
  if (!path || !path->starts_with("_assets/") || !is_image_name(*path)) return std::nullopt;
  return path;
}

std::optional<std::pair<float, float>> read_portrait_focus(const PlainValue* value) {
  if (value == nullptr || !value->is_array() || value->size() != 2) return std::nullopt;
  auto x = focus_coordinate((*value)[0]);
  auto y = focus_coordinate((*value)[1]);
  if (!x || !y) return std::nullopt;
  return std::pair{*x, *y};
}

std::optional<EntryName> read_entry_name(const PlainValue* value) {
  // Any mapping gives a name, even an empty one: its culture is then "" and the other parts are
  // unset.
  if (value == nullptr || !value->is_object()) return std::nullopt;
  EntryName name;
  name.culture = optional_text(*value, "culture").value_or("");
  name.given = optional_text(*value, "given");
  name.family = optional_text(*value, "family");
  name.single = optional_text(*value, "single");
  name.patronym = optional_text(*value, "patronym");
  name.native = optional_text(*value, "native");
  return name;
}

std::optional<Ink> read_tint(const PlainValue* value) {
  if (value == nullptr || !value->is_string()) return std::nullopt;
  // Trimmed and lowercased before the lookup, so neither letter case nor surrounding white space
  // matters.
  return ink_from_text(to_lower_full(trim_white_space(value->get_ref<const std::string&>())));
}

CodexEntry read_codex_front_matter(std::string_view id, std::string_view path, const CodexKindRef& kind,
                                   std::string_view title, const DocMeta& front_matter,
                                   std::vector<std::string>& warnings) {
  const PlainMap& keys = front_matter.kept;
  const std::string prefix = std::string(path) + ": ";
  CodexEntry entry;
  entry.id = std::string(id);
  entry.kind = kind.kind;
  entry.custom_kind = custom_kind_id(kind);
  entry.title = std::string(title);
  // Normalized to NFC, so that paths differing just in how accents are composed compare equal.
  entry.path = to_nfc(path);

  // The folder decides the kind. A `kind` key that differs from its word by even a letter's case
  // gives a warning and changes nothing.
  const std::string_view folder_word = codex_kind_word(kind.kind);
  if (const PlainValue* k = find_key(keys, "kind"); k != nullptr && k->is_string()) {
    const auto& written = k->get_ref<const std::string&>();
    if (written != folder_word)
      warnings.push_back(prefix + "`kind: " + written + "` ignored, the folder says " + std::string(folder_word));
  }

  const PlainValue* tint = find_key(keys, "tint");
  entry.tint = read_tint(tint);
  // A null tint counts as not set and stays quiet; any other value that gives no ink is reported.
  if (!entry.tint && tint != nullptr && !tint->is_null()) warnings.push_back(prefix + "unknown tint ignored");

  // Collected apart because the alias reader does not know the path; the family reader is given
  // the path and adds the prefix itself.
  std::vector<std::string> alias_warnings;
  entry.aliases = read_alias_list(find_key(keys, "aliases"), alias_warnings);
  for (const std::string& w : alias_warnings) warnings.push_back(prefix + w);

  entry.family = read_family_links(path, find_key(keys, "family"), warnings);

  entry.portrait = read_portrait_ref(find_key(keys, "portrait"));
  // The focus belongs to a portrait, so without a usable one it is dropped, with no warning.
  if (entry.portrait) entry.portrait_focus = read_portrait_focus(find_key(keys, "portrait_focus"));

  if (const PlainValue* s = find_key(keys, "summary")) {
    if (auto text = json_scalar_to_string(*s)) {
      // A summary over several lines becomes one line, and one of white space alone leaves the
      // summary unset.
      std::string words = join_words(*text);
      if (!words.empty()) entry.summary = std::move(words);
    }
  }

  entry.meta = front_matter.meta;
  const PlainValue* link = find_key(keys, "link");
  // Only a boolean false turns linking off; an absent key, a text or the number 0 leaves it on.
  entry.link = !(link != nullptr && link->is_boolean() && !link->get<bool>());
  entry.name = read_entry_name(find_key(keys, "name"));
  return entry;
}

}  // namespace vorin
