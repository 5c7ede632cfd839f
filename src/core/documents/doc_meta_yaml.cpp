/*
 * Turns YAML into a DocMeta and back. On the way in, read_doc_meta_yaml parses the text and hands
 * pointers to the root's entries to read_doc_meta_entries, which sorts them into declared fields,
 * custom fields and kept keys and stops at the first error, with that node's position. On the way
 * out, append_doc_meta_yaml writes the declared fields in the order of kDocMetaKeys, then the kept
 * ones. A declared key that was null reads as absent and is therefore not written back.
 */
#include "core/documents/doc_meta_yaml.hpp"

#include <limits>

#include "core/values/plain_value_yaml.hpp"
#include "platform/yaml/yaml_reader.hpp"
#include "platform/yaml/yaml_scalar.hpp"

namespace vorin {

bool is_doc_meta_key(std::string_view key) {
  for (auto k : kDocMetaKeys)
    if (k == key) return true;
  return false;
}

YamlError yaml_record_error(std::string message, const YamlNode& at) {
  return YamlError{std::move(message), at.mark.line, at.mark.column};
}

namespace {

std::string shape_name(const YamlNode& node) {
  if (node.is_sequence()) return "sequence";
  if (node.is_mapping()) return "map";
  return "string \"" + node.text + "\"";
}

bool is_null(const YamlNode& node) {
  return node.is_scalar() && resolve_scalar(node).type == YamlScalarType::Null;
}

}  // namespace

Result<std::optional<std::string>, YamlError> yaml_optional_text(const YamlNode& value,
                                                                 std::string_view key) {
  if (!value.is_scalar())
    return yaml_record_error(std::string(key) + ": invalid type: " + shape_name(value) +
                                 ", expected a string",
                             value);
  if (is_null(value)) return std::optional<std::string>{};
  return std::optional<std::string>{value.text};
}

Result<DocMeta, YamlError> read_doc_meta_entries(const std::vector<const YamlEntry*>& entries) {
  DocMeta meta;
  std::vector<std::string_view> seen;
  for (const YamlEntry* e : entries) {
    // The record's keys are strings, so a key that is itself a list or a map is kept under its
    // flow text instead of being refused.
    const std::string key = e->key.is_scalar() ? e->key.text : yaml_flow_text(plain_value_from_yaml(e->key));
    const YamlNode& v = e->value;
    if (!is_doc_meta_key(key)) {
      // A repeated undeclared key overwrites the earlier value, unlike a declared one, which fails
      // as a duplicate below.
      meta.kept[key] = plain_value_from_yaml(v);
      continue;
    }
    for (auto s : seen)
      if (s == key) return yaml_record_error("duplicate field `" + key + "`", e->key);
    // `key` dies at the end of this pass, so `seen` stores the matching view from the static array
    // instead. The search cannot miss, because is_doc_meta_key has just accepted the key.
    seen.push_back(*std::find(std::begin(kDocMetaKeys), std::end(kDocMetaKeys), key));
    if (key == "keywords") {
      meta.keywords.clear();
      if (is_null(v)) continue;
      if (!v.is_sequence())
        return yaml_record_error("keywords: invalid type: " + shape_name(v) + ", expected a sequence", v);
      for (const auto& item : v.items) {
        // A null item is an error, not an empty keyword; a null in place of the whole list was
        // accepted above as no keywords.
        if (!item.is_scalar() || is_null(item))
          return yaml_record_error("keywords: invalid type: " + (item.is_scalar() ? std::string("null") : shape_name(item)) +
                                       ", expected a string",
                                   item);
        meta.keywords.push_back(item.text);
      }
    } else if (key == "target") {
      if (is_null(v)) {
        meta.target.reset();
        continue;
      }
      YamlScalarValue s = v.is_scalar() ? resolve_scalar(v) : YamlScalarValue{};
      // The resolver gives an integer as signed or unsigned, and both forms are checked against
      // the 32-bit range before the cast below: 4294967295 fits, while 4294967296 and -1 are
      // errors.
      bool fits = v.is_scalar() && s.type == YamlScalarType::Int &&
                  (s.is_unsigned ? s.unsigned_integer <= std::numeric_limits<std::uint32_t>::max()
                                 : s.integer >= 0 && s.integer <= std::numeric_limits<std::uint32_t>::max());
      if (!fits)
        return yaml_record_error("target: invalid value: " + shape_name(v) + ", expected u32", v);
      meta.target = static_cast<std::uint32_t>(s.is_unsigned ? s.unsigned_integer
                                                            : static_cast<std::uint64_t>(s.integer));
    } else if (key == "meta") {
      meta.meta.clear();
      if (is_null(v)) continue;
      if (!v.is_mapping())
        return yaml_record_error("meta: invalid type: " + shape_name(v) + ", expected a map", v);
      for (const auto& me : v.entries) {
        if (!me.key.is_scalar())
          return yaml_record_error("meta: invalid type: " + shape_name(me.key) + ", expected a string key", me.key);
        // Field names must be scalars, but their values may be nested; the last of two equal names
        // wins.
        meta.meta[me.key.text] = plain_value_from_yaml(me.value);
      }
    } else {
      auto text = yaml_optional_text(v, key);
      if (!text.ok()) return std::move(text).error();
      // The keys handled above and the five named here leave trashed_from as the last case. A new
      // declared text key needs its own arm, or it would land there.
      std::optional<std::string>* slot = key == "id"       ? &meta.id
                                         : key == "title"  ? &meta.title
                                         : key == "label"  ? &meta.label
                                         : key == "status" ? &meta.status
                                         : key == "synopsis" ? &meta.synopsis
                                                             : &meta.trashed_from;
      *slot = std::move(text).value();
    }
  }
  return meta;
}

Result<DocMeta, YamlError> read_doc_meta_yaml(std::string_view yaml) {
  auto node = read_yaml(yaml);
  if (!node.ok()) return std::move(node).error();
  const YamlNode& root = node.value();
  if (is_null(root)) return DocMeta{};
  if (!root.is_mapping())
    return yaml_record_error("invalid type: " + shape_name(root) + ", expected struct DocMeta", root);
  // These point into `node`, which stays alive until the call below has returned its own copy of
  // the data.
  std::vector<const YamlEntry*> entries;
  entries.reserve(root.entries.size());
  for (const auto& e : root.entries) entries.push_back(&e);
  return read_doc_meta_entries(entries);
}

void append_doc_meta_yaml(std::string& out, const DocMeta& m) {
  auto text = [&](std::string_view key, const std::optional<std::string>& v) {
    if (!v) return;
    out += key;
    out += ": ";
    out += yaml_text_scalar(*v);
    out += '\n';
  };
  text("id", m.id);
  text("title", m.title);
  text("label", m.label);
  text("status", m.status);
  text("synopsis", m.synopsis);
  // An empty list is left out, and reads back as the same empty list because an absent key gives
  // one too.
  if (!m.keywords.empty()) {
    out += "keywords: [";
    for (std::size_t i = 0; i < m.keywords.size(); ++i) {
      if (i) out += ", ";
      // The flag asks for the flow form, since a comma or bracket that is harmless in a block
      // value would end an item inside "[...]".
      out += yaml_text_scalar(m.keywords[i], true);
    }
    out += "]\n";
  }
  if (m.target) out += "target: " + std::to_string(*m.target) + "\n";
  if (!m.meta.empty()) {
    out += "meta:\n";
    for (const auto& [k, v] : m.meta) {
      out += "  ";
      // Nested values are written in flow form, so a custom field is a single entry under "meta:",
      // indented by two spaces.
      out += yaml_flow_entry(k, v);
      out += '\n';
    }
  }
  text("trashed_from", m.trashed_from);
  for (const auto& [k, v] : m.kept) append_yaml_block_entry(out, k, v, 0);
}

std::string write_doc_meta_yaml(const DocMeta& meta) {
  std::string out;
  append_doc_meta_yaml(out, meta);
  return out;
}

}  // namespace vorin
