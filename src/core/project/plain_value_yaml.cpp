/*
 * Converts between parsed YAML nodes and JSON-like values, and writes such values back as YAML
 * text. Reading resolves each scalar to its type and recurses through lists and maps. Writing has
 * two forms: flow text on one line, and block entries in which non-empty lists and maps open
 * indented lines while everything else falls back to flow text. Both forms send strings through
 * one check that decides between plain and double-quoted, so that text reads back as the same
 * text.
 */
#include "core/project/plain_value_yaml.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/yaml/yaml_scalar.hpp"

namespace vorin {

std::string yaml_scalar_source_text(const YamlNode& node) {
  return node.is_scalar() ? node.text : std::string{};
}

// Recurses once per nesting level. When a map repeats a key, the later entry overwrites the
// earlier one.
PlainValue plain_value_from_yaml(const YamlNode& node) {
  switch (node.kind) {
    case YamlKind::Scalar: {
      YamlScalarValue v = resolve_scalar(node);
      switch (v.type) {
        case YamlScalarType::Null: return PlainValue(nullptr);
        case YamlScalarType::Bool: return PlainValue(v.boolean);
        case YamlScalarType::Int:
          return v.is_unsigned ? PlainValue(v.unsigned_integer) : PlainValue(v.integer);
        case YamlScalarType::Float: return PlainValue(v.number);
        // Takes the text from the node itself, since the resolved value serves only the typed
        // cases.
        case YamlScalarType::Text: return PlainValue(node.text);
      }
      return PlainValue(node.text);
    }
    case YamlKind::Sequence: {
      PlainValue list = PlainValue::array();
      for (const auto& item : node.items) list.push_back(plain_value_from_yaml(item));
      return list;
    }
    case YamlKind::Mapping: {
      PlainValue map = PlainValue::object();
      // JSON keys must be strings, so a list or map used as a key becomes its flow text: the key
      // [a, b] is stored as "[a, b]".
      for (const auto& e : node.entries)
        map[e.key.is_scalar() ? e.key.text : yaml_flow_text(plain_value_from_yaml(e.key))] =
            plain_value_from_yaml(e.value);
      return map;
    }
  }
  return PlainValue(nullptr);
}

namespace {

// Tells whether the text can stand without quotes. It errs towards quoting: a needless quote is
// harmless, while a missing one changes what is read back. Empty text fails because an empty plain
// scalar reads as null.
bool plain_safe(std::string_view t, bool flow) {
  if (t.empty()) return false;
  if (t.front() == ' ' || t.back() == ' ' || t.front() == '\t' || t.back() == '\t') return false;
  // Any of these in first place forces quotes, even where YAML would allow it plain, as in "-a".
  static constexpr std::string_view kIndicators = "-?:,[]{}#&*!|>'\"%@`";
  if (kIndicators.find(t.front()) != std::string_view::npos) return false;
  if (t.back() == ':') return false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(t[i]);
    if (c < 0x20 || c == 0x7f) return false;
    // A colon matters only before white space: "a:b" stays plain, "a: b" would read as a map.
    if (c == ':' && i + 1 < t.size() && (t[i + 1] == ' ' || t[i + 1] == '\t')) return false;
    // Reading t[i - 1] is in range because a leading '#' was already refused above.
    if (c == '#' && (t[i - 1] == ' ' || t[i - 1] == '\t')) return false;
    if (flow && (c == ',' || c == '[' || c == ']' || c == '{' || c == '}')) return false;
    if (flow && c == ':' && i + 1 < t.size() && (t[i + 1] == ',' || t[i + 1] == ']' || t[i + 1] == '}'))
      return false;
    // Byte-order marks and line or paragraph separators read differently.
    if (c == 0xEF && t.substr(i, 3) == "\xEF\xBB\xBF") return false;
    if (c == 0xE2 && (t.substr(i, 3) == "\xE2\x80\xA8" || t.substr(i, 3) == "\xE2\x80\xA9")) return false;
    if (c == 0xC2 && i + 1 < t.size() && static_cast<unsigned char>(t[i + 1]) == 0x85) return false;
  }
  if (t == "---" || t == "...") return false;
  // Text such as "true" or "12" needs quotes, or it would come back as a boolean or a number.
  return !plain_text_reads_as_other_type(t);
}

// Escapes quotes, backslashes, control characters and the special separators that plain_safe
// refuses; other bytes, including the rest of UTF-8, pass through unchanged.
std::string double_quoted(std::string_view t) {
  std::string out = "\"";
  for (std::size_t i = 0; i < t.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(t[i]);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          // Holds a backslash, x, two hex digits and the ending zero, 5 bytes in all.
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02X", c);
          out += buf;
        } else if (c == 0xC2 && i + 1 < t.size() && static_cast<unsigned char>(t[i + 1]) == 0x85) {
          out += "\\N";
          // Skips the second byte of the pair, which the escape already covers; the three-byte
          // cases below skip two.
          ++i;
        } else if (c == 0xE2 && t.substr(i, 3) == "\xE2\x80\xA8") {
          out += "\\L";
          i += 2;
        } else if (c == 0xE2 && t.substr(i, 3) == "\xE2\x80\xA9") {
          out += "\\P";
          i += 2;
        } else if (c == 0xEF && t.substr(i, 3) == "\xEF\xBB\xBF") {
          out += "\\uFEFF";
          i += 2;
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  out += '"';
  return out;
}

// to_chars gives the shortest digits that read back as the same double. For 3.0 that is "3", which
// would read as an integer, so ".0" is added; "1e+30" already has an exponent and stays.
std::string float_text(double d) {
  if (std::isnan(d)) return ".nan";
  if (std::isinf(d)) return d > 0 ? ".inf" : "-.inf";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, d);
  std::string s(buf, res.ptr);
  if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
  return s;
}

std::string scalar_text(const PlainValue& v, bool flow) {
  switch (v.type()) {
    case PlainValue::value_t::null: return "null";
    case PlainValue::value_t::boolean: return v.get<bool>() ? "true" : "false";
    case PlainValue::value_t::number_integer: return std::to_string(v.get<std::int64_t>());
    case PlainValue::value_t::number_unsigned: return std::to_string(v.get<std::uint64_t>());
    case PlainValue::value_t::number_float: return float_text(v.get<double>());
    case PlainValue::value_t::string: return yaml_text_scalar(v.get_ref<const std::string&>(), flow);
    // Lists and maps are handled by flow_text before it calls this, so only kinds without a YAML
    // form arrive here.
    default: return "null";
  }
}

// Padding affects non-empty maps alone: "{ a: 1 }" against "{a: 1}". Lists and empty maps look the
// same either way.
std::string flow_text(const PlainValue& v, bool pad) {
  if (v.is_array()) {
    std::string out = "[";
    bool first = true;
    for (const auto& item : v) {
      if (!first) out += ", ";
      first = false;
      out += flow_text(item, pad);
    }
    return out + "]";
  }
  if (v.is_object()) {
    if (v.empty()) return "{}";
    std::string out = pad ? "{ " : "{";
    bool first = true;
    for (const auto& [k, item] : v.items()) {
      if (!first) out += ", ";
      first = false;
      out += yaml_text_scalar(k, true);
      out += ": ";
      out += flow_text(item, pad);
    }
    return out + (pad ? " }" : "}");
  }
  return scalar_text(v, true);
}

void append_block_item(std::string& out, const PlainValue& v, std::size_t indent);

void append_block_value(std::string& out, const PlainValue& v, std::size_t indent) {
  // Called after "key:"; writes the rest of the key line and the nested lines.
  if (v.is_array() && !v.empty()) {
    out += '\n';
    for (const auto& item : v) append_block_item(out, item, indent + 2);
  } else if (v.is_object() && !v.empty()) {
    out += '\n';
    for (const auto& [k, item] : v.items()) append_yaml_block_entry(out, k, item, indent + 2);
  } else {
    // Empty lists and maps come here too and are written as [] or {}, because a key with no lines
    // below it would read as null.
    out += ' ';
    out += flow_text(v, false);
    out += '\n';
  }
}

// Writes one list item. A nested value is first built two columns deeper, and the dash then takes
// the place of its first indentation. At indent 2, a map of a 1 and b 2 becomes "  - a: 1"
// followed by "    b: 2".
void append_block_item(std::string& out, const PlainValue& v, std::size_t indent) {
  if ((v.is_array() || v.is_object()) && !v.empty()) {
    std::string nested;
    if (v.is_array())
      for (const auto& item : v) append_block_item(nested, item, indent + 2);
    else
      for (const auto& [k, item] : v.items()) append_yaml_block_entry(nested, k, item, indent + 2);
    out.append(indent, ' ');
    out += "- ";
    // Drops the indent + 2 spaces that begin the nested text; every non-empty nested value starts
    // with at least that many.
    out += std::string_view(nested).substr(indent + 2);
    return;
  }
  out.append(indent, ' ');
  out += "- ";
  out += flow_text(v, false);
  out += '\n';
}

}  // namespace

std::string yaml_text_scalar(std::string_view text, bool flow) {
  return plain_safe(text, flow) ? std::string(text) : double_quoted(text);
}

std::string yaml_flow_text(const PlainValue& value) { return flow_text(value, false); }
std::string yaml_flow_text_padded(const PlainValue& value) { return flow_text(value, true); }

std::string yaml_flow_entry(std::string_view key, const PlainValue& value) {
  std::string out = yaml_text_scalar(key);
  out += ": ";
  out += flow_text(value, false);
  return out;
}

// Appends whole lines, each with its line end. Key k with the list 1, 2 at indent 0 gives "k:", "
// - 1" and "  - 2".
void append_yaml_block_entry(std::string& out, std::string_view key, const PlainValue& value,
                             std::size_t indent) {
  out.append(indent, ' ');
  out += yaml_text_scalar(key);
  out += ':';
  append_block_value(out, value, indent);
}

// Writes compact JSON on one line and keeps non-ASCII characters as they are. Invalid UTF-8 is
// replaced by U+FFFD, where the default handler would throw.
std::string plain_value_json_text(const PlainValue& value) {
  return value.dump(-1, ' ', false, PlainValue::error_handler_t::replace);
}

}  // namespace vorin
