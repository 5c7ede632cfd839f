/*
 * Reads the project file's YAML into a ProjectConfig and writes it back. The reader walks the
 * top-level entries once: a declared key goes to its own reader, an undeclared one into `kept`, so
 * it survives a rewrite. A wrong declared scalar or `targets` ends the read with an error, while
 * unusable tags and fields are dropped and the read goes on. The writer works from the config
 * alone, so comments and layout of an earlier file are not carried over. What one side writes the
 * other must read back as the same value.
 */
#include "core/project/project_config_yaml.hpp"

#include <limits>

#include "base/log_line.hpp"
#include "core/documents/doc_meta_yaml.hpp"
#include "core/yaml_edit/pad_flow_braces.hpp"
#include "core/values/plain_value_yaml.hpp"
#include "core/yaml_edit/yaml_lines.hpp"
#include "base/utf8.hpp"
#include "platform/yaml/yaml_reader.hpp"
#include "platform/yaml/yaml_scalar.hpp"

namespace vorin {
namespace {

bool is_null(const YamlNode& n) {
  return n.is_scalar() && resolve_scalar(n).type == YamlScalarType::Null;
}

// A scalar key or value taken as its text (booleans as "true"/"false").
std::optional<std::string> scalar_text(const YamlNode& n) {
  // Null and non-scalars give none, which the callers treat as a missing key or value.
  if (!n.is_scalar() || is_null(n)) return std::nullopt;
  YamlScalarValue v = resolve_scalar(n);
  if (v.type == YamlScalarType::Bool) return std::string(v.boolean ? "true" : "false");
  // The text as written is kept, not the parsed number: a tag written 007 stays 007.
  return n.text;
}

// A success that holds none means null, which is no error; the caller chooses what it stands for
// (no target, or format 1).
Result<std::optional<std::uint32_t>, YamlError> read_u32(const YamlNode& v, std::string_view key) {
  if (is_null(v)) return std::optional<std::uint32_t>{};
  YamlScalarValue s = v.is_scalar() ? resolve_scalar(v) : YamlScalarValue{};
  // The resolved integer is held as signed or unsigned, so each form is checked through its own
  // member: 4294967295 passes, 4294967296 and -1 do not.
  bool fits = v.is_scalar() && s.type == YamlScalarType::Int &&
              (s.is_unsigned ? s.unsigned_integer <= std::numeric_limits<std::uint32_t>::max()
                             : s.integer >= 0 && s.integer <= std::numeric_limits<std::uint32_t>::max());
  if (!fits) return yaml_record_error(std::string(key) + ": invalid value, expected u32", v);
  return std::optional<std::uint32_t>{
      static_cast<std::uint32_t>(s.is_unsigned ? s.unsigned_integer : static_cast<std::uint64_t>(s.integer))};
}

Result<Targets, YamlError> read_targets(const YamlNode& v) {
  Targets t;
  if (is_null(v)) return t;
  if (!v.is_mapping()) return yaml_record_error("targets: invalid type, expected struct Targets", v);
  std::vector<std::string> seen;
  for (const auto& e : v.entries) {
    std::string key = e.key.is_scalar() ? e.key.text : yaml_flow_text(plain_value_from_yaml(e.key));
    if (key == "project" || key == "session" || key == "unit") {
      // Only the three known keys may not repeat. An unknown key that repeats replaces its earlier
      // value in `kept`.
      for (const auto& s : seen)
        if (s == key) return yaml_record_error("duplicate field `" + key + "`", e.key);
      seen.push_back(key);
    }
    if (key == "project" || key == "session") {
      auto n = read_u32(e.value, key);
      if (!n.ok()) return std::move(n).error();
      (key == "project" ? t.project : t.session) = n.value();
    } else if (key == "unit") {
      // Unlike the two numbers, the unit has no null check: a value that names no known unit ends
      // the read.
      auto unit = e.value.is_scalar() ? count_unit_from_text(e.value.text) : std::nullopt;
      if (!unit)
        return yaml_record_error("unknown variant `" + e.value.text + "`, expected `words` or `chars`",
                                 e.value);
      t.unit = *unit;
    } else {
      t.kept[key] = plain_value_from_yaml(e.value);
    }
  }
  return t;
}

// None means the entry is skipped, so one bad tag does not keep the project from opening.
std::optional<LenientTag> read_tag(const YamlNode& n) {
  if (n.is_sequence()) {
    log_line("vorin.yaml: a list inside a tag list was skipped");
    return std::nullopt;
  }
  if (n.is_mapping()) {
    LenientTag tag;
    // Set even when the mapping holds just an id, so `{id: draft}` is written back as a mapping
    // and compares unequal to the bare `draft`.
    tag.full = true;
    std::optional<std::string> id;
    for (const auto& e : n.entries) {
      auto key = scalar_text(e.key);
      if (!key) continue;
      if (*key == "id") id = scalar_text(e.value);
      else if (*key == "name") tag.name = scalar_text(e.value);
      else if (*key == "color") tag.color = scalar_text(e.value);
      else tag.kept[*key] = plain_value_from_yaml(e.value);
    }
    // Trimming serves only this blank check; the id is stored with its spaces as written.
    if (!id || trim_white(*id).empty()) {
      log_line("vorin.yaml: a tag without an `id` was skipped");
      return std::nullopt;
    }
    tag.id = *id;
    return tag;
  }
  if (is_null(n)) {
    log_line("vorin.yaml: a tag without an `id` was skipped");
    return std::nullopt;
  }
  auto text = scalar_text(n);
  // A blank plain tag is dropped without a log line, unlike the cases above.
  if (!text || trim_white(*text).empty()) return std::nullopt;
  return LenientTag{false, *text, {}, {}, {}};
}

// A value of the wrong shape gives an empty list, not an error, and null gives one without a log
// line.
std::vector<LenientTag> read_tag_list(const YamlNode& v) {
  std::vector<LenientTag> tags;
  if (v.is_sequence()) {
    for (const auto& item : v.items)
      if (auto tag = read_tag(item)) tags.push_back(std::move(*tag));
  } else if (v.is_mapping()) {
    log_line("vorin.yaml: a tag list is a mapping, ignored");
  } else if (!is_null(v)) {
    YamlScalarType type = resolve_scalar(v).type;
    bool text = type == YamlScalarType::Text;
    log_line("vorin.yaml: tag list `" + (text ? v.text : std::string("\xE2\x80\xA6")) +
             "` is not a list, ignored");
  }
  return tags;
}

// None and an empty map differ: null gives none, while a value that is not a mapping gives an
// empty map, which the writer puts out as `fields: {}`.
std::optional<FieldsMap> read_fields(const YamlNode& v) {
  if (is_null(v)) return std::nullopt;
  FieldsMap fields;
  if (!v.is_mapping()) {
    log_line("vorin.yaml: `fields` is not a mapping, ignored");
    return fields;
  }
  for (const auto& e : v.entries) {
    auto key = scalar_text(e.key);
    bool repeated = false;
    if (key)
      for (const auto& [k, _] : fields)
        if (k == *key) repeated = true;
    // The first definition of a repeated key holds and later ones are skipped, the reverse of
    // `kept`, where the last one wins. This keeps the keys of the vector unique.
    if (!key || repeated) {
      log_line("vorin.yaml: a field with no usable key was skipped");
      continue;
    }
    fields.emplace_back(*key, plain_value_from_yaml(e.value));
  }
  return fields;
}

// Scalars inside braces or brackets are written with the flag set to true, those on block lines
// without it; keep the two apart when adding a key.
std::string tag_flow(const LenientTag& tag) {
  if (!tag.full) return yaml_text_scalar(tag.id, true);
  std::string out = "{id: " + yaml_text_scalar(tag.id, true);
  if (tag.name) out += ", name: " + yaml_text_scalar(*tag.name, true);
  if (tag.color) out += ", color: " + yaml_text_scalar(*tag.color, true);
  for (const auto& [k, v] : tag.kept) out += ", " + yaml_text_scalar(k, true) + ": " + yaml_flow_text(v);
  return out + "}";
}

std::string tag_list_line(std::string_view key, const std::vector<LenientTag>& tags) {
  std::string out(key);
  out += ": [";
  for (std::size_t i = 0; i < tags.size(); ++i) {
    if (i) out += ", ";
    out += tag_flow(tags[i]);
  }
  return out + "]";
}

// A missing number is written as `null`, which read_u32 reads back as missing.
std::string optional_number(const std::optional<std::uint32_t>& n) {
  return n ? std::to_string(*n) : std::string("null");
}

}  // namespace

std::string render_targets_line(const Targets& t) {
  std::string out = "targets: {project: " + optional_number(t.project) +
                    ", session: " + optional_number(t.session) + ", unit: " +
                    std::string(count_unit_text(t.unit));
  // Unknown keys follow the three known ones, so they are not lost when the line is rewritten.
  for (const auto& [k, v] : t.kept) out += ", " + yaml_text_scalar(k, true) + ": " + yaml_flow_text(v);
  return out + "}";
}

// The order is fixed whatever order the definition holds: one with `note`, `options` and `type`
// comes out as type, options, note.
std::string render_field_def_flow(const PlainValue& def, bool padded) {
  if (!def.is_object() || def.empty()) return "{}";
  std::string inner;
  auto add = [&](const std::string& k, const PlainValue& v) {
    if (!inner.empty()) inner += ", ";
    inner += yaml_text_scalar(k, true) + ": " + yaml_flow_text(v);
  };
  for (const char* first : {"type", "name", "options"})
    if (auto it = def.find(first); it != def.end()) add(first, *it);
  // The three leading keys are already out; without this test they would appear twice in the
  // mapping.
  for (const auto& [k, v] : def.items())
    if (k != "type" && k != "name" && k != "options") add(k, v);
  std::string flow = "{" + inner + "}";
  return padded ? pad_flow_braces(flow) : flow;
}

Result<ProjectConfig, YamlError> read_project_config_yaml(std::string_view text) {
  // Checked before parsing; there is no node to point at, so the position is 0, 0.
  if (!is_valid_utf8(text)) return YamlError{"stream does not contain valid UTF-8", 0, 0};
  auto node = read_yaml(text);
  if (!node.ok()) return std::move(node).error();
  const YamlNode& root = node.value();
  ProjectConfig config;
  // A null root passes here, has no entries to walk, and then fails below for its missing id.
  if (!root.is_mapping() && !is_null(root))
    return yaml_record_error("invalid type: expected struct ProjectConfig", root);
  std::vector<std::string> seen;
  bool have_id = false;
  for (const auto& e : root.entries) {
    std::string key = e.key.is_scalar() ? e.key.text : yaml_flow_text(plain_value_from_yaml(e.key));
    static constexpr std::string_view kDeclared[] = {"format", "id",       "title",    "lang",
                                                     "targets", "labels", "statuses", "fields"};
    bool declared = false;
    for (auto d : kDeclared) declared = declared || d == key;
    // Undeclared keys leave the loop before the duplicate check, so a repeated one replaces the
    // earlier value and is not an error.
    if (!declared) {
      config.kept[key] = plain_value_from_yaml(e.value);
      continue;
    }
    for (const auto& s : seen)
      if (s == key) return yaml_record_error("duplicate field `" + key + "`", e.key);
    seen.push_back(key);
    const YamlNode& v = e.value;
    if (key == "format") {
      auto n = read_u32(v, key);
      if (!n.ok()) return std::move(n).error();
      config.format = n.value().value_or(1);
    } else if (key == "id" || key == "title" || key == "lang") {
      auto t = yaml_optional_text(v, key);
      if (!t.ok()) return std::move(t).error();
      // With no text the default stays, such as "en" for `lang`. For `id` it also leaves have_id
      // false, so the read ends in the missing id error.
      if (!t.value()) continue;
      if (key == "id") {
        config.id = *t.value();
        have_id = true;
      } else {
        (key == "title" ? config.title : config.lang) = *t.value();
      }
    } else if (key == "targets") {
      auto t = read_targets(v);
      if (!t.ok()) return std::move(t).error();
      config.targets = std::move(t).value();
    } else if (key == "labels") {
      config.labels = read_tag_list(v);
    } else if (key == "statuses") {
      config.statuses = read_tag_list(v);
    } else {
      // Only `fields` is left here. A key added to kDeclared without a branch of its own would
      // land here and overwrite the fields.
      config.fields = read_fields(v);
    }
  }
  // This asks only that an id was given; a blank one passes and is refused by read_project_file.
  if (!have_id) return yaml_record_error("missing field `id`", root);
  return config;
}

std::string write_project_config_yaml(const ProjectConfig& c) {
  std::string out = "format: " + std::to_string(c.format) + "\n";
  out += "id: " + yaml_text_scalar(c.id) + "\n";
  out += "title: " + yaml_text_scalar(c.title) + "\n";
  out += "lang: " + yaml_text_scalar(c.lang) + "\n";
  out += render_targets_line(c.targets) + "\n";
  out += tag_list_line("labels", c.labels) + "\n";
  out += tag_list_line("statuses", c.statuses) + "\n";
  for (const auto& [k, v] : c.kept) append_yaml_block_entry(out, k, v, 0);
  if (c.fields) {
    // A bare `fields:` line would read back as null and so as none; `{}` keeps an empty map
    // distinct from an absent one.
    if (c.fields->empty()) {
      out += "fields: {}\n";
    } else {
      out += "fields:\n";
      for (const auto& [k, v] : *c.fields)
        out += "  " + yaml_text_scalar(k) + ": " + render_field_def_flow(v, false) + "\n";
    }
  }
  return out;
}

}  // namespace vorin
