/*
 * Renders JSON values as YAML text by appending to one string. In block form write_entry and
 * write_item put down a key or a dash, and write_value picks what follows: nested lines, which
 * lead back to those two, or a literal, folded or single-line scalar. In flow form write_flow
 * calls itself and stays on one line. Both forms use scalar_text for single-line scalars, which
 * leaves the quoting of strings to the scalar form functions. The indent handed down is the column
 * of the current key or dash.
 */
#include "platform/yaml/yaml_writer.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "base/utf8.hpp"
#include "platform/json/json_float_text.hpp"
#include "platform/yaml/yaml_scalar_form.hpp"

namespace vorin {
namespace {

// Both the length above which a text is folded and the width its lines aim for, in code points and
// without the indentation.
constexpr std::size_t kFoldWidth = 80;
// Readers refuse implicit keys longer than about 1024 characters; longer
// keys are written as explicit keys ("? key" and ": value").
constexpr std::size_t kMaxImplicitKey = 1000;

// Runs before the quoting and length decisions, so that they judge the same characters that are
// written.
std::string valid_text(std::string_view text) {
  return is_valid_utf8(text) ? std::string(text) : lossy_utf8(text);
}

// The indent must not be negative, as the cast would turn it into a huge count.
void indent_to(std::string& out, int indent) { out.append(static_cast<std::size_t>(indent), ' '); }

// Gives at least one line, and a final break yields a last empty one: "a\n" gives "a" and "". The
// views point into the text, which must outlive them.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
}

// " |-" (or "|", "|+", with "2" when the first line with content begins with
// a space) and the lines of the text, `indent + 2` spaces deep.
void write_literal(std::string& out, std::string_view text, int indent) {
  std::size_t trailing = 0;
  while (trailing < text.size() && text[text.size() - 1 - trailing] == '\n') ++trailing;
  // Tells the reader how to treat final breaks: "-" for none, no mark for exactly one, "+" to keep
  // several. A text that is just "\n" also needs "+", because without content a reader would drop
  // the break.
  const char* chomp = trailing == 0 ? "-" : (trailing == 1 && text.size() > 1) ? "" : "+";
  std::string_view body = text;
  // The loop below ends each line with a break, so one is taken off here: "a\n\n" becomes the
  // lines "a" and "" and comes out with two breaks again.
  if (trailing > 0) body.remove_suffix(1);
  const std::vector<std::string_view> lines = split_lines(body);
  bool needs_indicator = false;
  for (std::string_view line : lines) {
    if (line.empty()) continue;
    // Readers take the depth from the first line with content and would count its leading space as
    // indentation, so the depth is stated: " a" is headed by " |2-".
    needs_indicator = line[0] == ' ';
    break;
  }
  out += needs_indicator ? " |2" : " |";
  out += chomp;
  out += '\n';
  for (std::string_view line : lines) {
    if (!line.empty()) {
      indent_to(out, indent + 2);
      out += line;
    }
    out += '\n';
  }
}

// " >-" and the text broken at single spaces between words so that a line
// passes 80 characters only where no space allows a break.
void write_folded(std::string& out, std::string_view text, int indent) {
  // Positions below are code point indexes, so widths count characters; this table leads back to
  // bytes for slicing.
  std::vector<std::size_t> offsets;  // byte offset of each code point
  {
    std::size_t pos = 0;
    while (pos < text.size()) {
      offsets.push_back(pos);
      char32_t c = 0;
      const std::size_t len = decode_utf8(text, pos, c);
      pos += len == 0 ? 1 : len;
    }
  }
  const std::size_t n = offsets.size();
  // The first byte is enough for these tests, as ASCII bytes do not occur inside multi-byte UTF-8
  // sequences.
  auto byte_at = [&](std::size_t i) { return text[offsets[i]]; };
  auto blank = [&](std::size_t i) { return byte_at(i) == ' ' || byte_at(i) == '\t'; };
  auto can_break = [&](std::size_t i) {
    // A reader folds one line break between words into one space, so a break may stand in for a
    // lone space. Runs of blanks are left whole, because a line that starts with a blank is not
    // folded and the text would change.
    return byte_at(i) == ' ' && i > 0 && i + 1 < n && !blank(i - 1) && !blank(i + 1);
  };
  auto offset = [&](std::size_t i) { return i < n ? offsets[i] : text.size(); };

  out += " >-\n";
  std::size_t start = 0;
  while (start < n) {
    std::size_t cut = n;
    std::size_t best = n;
    // Finds the last break within the width or, if there is none, the first one after it. With 100
    // characters and spaces at 40 and 85, best stays 40: the first line holds characters 0 to 39
    // and the rest fits on the second.
    for (std::size_t i = start + 1; i < n; ++i) {
      if (!can_break(i)) continue;
      if (i - start <= kFoldWidth) {
        best = i;
      } else {
        if (best == n) best = i;
        break;
      }
    }
    if (n - start > kFoldWidth) cut = best;
    indent_to(out, indent + 2);
    out += text.substr(offset(start), offset(cut) - offset(start));
    out += '\n';
    // Skips the space at the cut, which the reader restores by folding. can_break made sure that a
    // character follows it.
    start = cut == n ? n : cut + 1;
  }
}

template <class Json>
std::string scalar_text(const Json& v, YamlContext context) {
  if (v.is_null()) return "null";
  if (v.is_boolean()) return v.template get<bool>() ? "true" : "false";
  // Must be tested before is_number_integer, which is also true for unsigned values and would send
  // those above the signed range through a signed type.
  if (v.is_number_unsigned()) return std::to_string(v.template get<std::uint64_t>());
  if (v.is_number_integer()) return std::to_string(v.template get<std::int64_t>());
  if (v.is_number_float()) {
    const double d = v.template get<double>();
    // JSON has no number text for these values, so they are dealt with before json_float_text is
    // called.
    if (std::isnan(d)) return ".nan";
    if (std::isinf(d)) return d < 0 ? "-.inf" : ".inf";
    return json_float_text(d);
  }
  if (v.is_string()) return yaml_single_line_text(valid_text(v.template get_ref<const std::string&>()), context);
  // Arrays and objects would end here as an empty string; write_flow and write_value branch off
  // before that.
  return {};
}

template <class Json>
void write_flow(std::string& out, const Json& v) {
  if (v.is_array()) {
    out += '[';
    bool first = true;
    for (const auto& item : v) {
      if (!first) out += ", ";
      first = false;
      write_flow(out, item);
    }
    out += ']';
  } else if (v.is_object()) {
    out += '{';
    bool first = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (!first) out += ", ";
      first = false;
      const std::string key = yaml_single_line_text(valid_text(it.key()), YamlContext::Flow);
      // The limit is measured in bytes of the key as written, quotes and escapes included.
      if (key.size() > kMaxImplicitKey) out += "? ";
      out += key;
      out += key.size() > kMaxImplicitKey ? " : " : ": ";
      write_flow(out, it.value());
    }
    out += '}';
  } else if (v.is_binary() || v.is_discarded()) {
    out += "null";
  } else {
    out += scalar_text(v, YamlContext::Flow);
  }
}

// Declared ahead because write_value and the entry and item writers call each other.
// prefix_written says that the output already stands at column `indent`, as it does after a dash,
// so no indentation is added.
template <class Json>
void write_entry(std::string& out, int indent, std::string_view key, const Json& value, bool prefix_written);

template <class Json>
void write_item(std::string& out, int indent, const Json& item, bool prefix_written);

// The value of a key or list item whose key or dash stands at `indent`:
// " scalar\n", or a line break and the nested lines.
template <class Json>
void write_value(std::string& out, int indent, const Json& value) {
  // Empty objects and arrays pass by both nested forms, as block style has no lines to show for
  // them, and take the flow form below.
  if (value.is_object() && !value.empty()) {
    out += '\n';
    for (auto it = value.begin(); it != value.end(); ++it) write_entry(out, indent + 2, it.key(), it.value(), false);
    return;
  }
  if (value.is_array() && !value.empty()) {
    out += '\n';
    // Items keep the indent of the key itself, while the entries of a nested mapping go two
    // deeper.
    for (const auto& item : value) write_item(out, indent, item, false);
    return;
  }
  if (value.is_string()) {
    const std::string text = valid_text(value.template get_ref<const std::string&>());
    if (text.find('\n') != std::string::npos) {
      // A text with breaks that also holds, say, a carriage return cannot be a block scalar and
      // falls through to the double-quoted form.
      if (yaml_text_fits_block_scalar(text)) {
        write_literal(out, text, indent);
        return;
      }
    } else if (!yaml_text_needs_quotes(text, YamlContext::Block) && utf8_length(text) > kFoldWidth) {
      // Reached by texts that could also stand plain, so they hold no tabs and no blanks at either
      // end. A long text that needs quotes stays on one line, and one of exactly 80 characters
      // stays plain.
      write_folded(out, text, indent);
      return;
    }
  }
  out += ' ';
  if (value.is_object() || value.is_array()) {
    write_flow(out, value);  // "{}" or "[]"
  } else {
    out += scalar_text(value, YamlContext::Block);
  }
  out += '\n';
}

template <class Json>
void write_entry(std::string& out, int indent, std::string_view key, const Json& value, bool prefix_written) {
  if (!prefix_written) indent_to(out, indent);
  const std::string key_text = yaml_key_text(key);
  if (key_text.size() > kMaxImplicitKey) {
    out += "? ";
    out += key_text;
    out += '\n';
    // The ":" of an explicit key must stand in the same column as its "?", so this indent is
    // written even when the caller supplied the first one.
    indent_to(out, indent);
  } else {
    out += key_text;
  }
  out += ':';
  write_value(out, indent, value);
}

// One "- " item with its dash at `indent`; a mapping item has its first key
// on the dash line and its further keys two spaces deeper than the dash.
template <class Json>
void write_item(std::string& out, int indent, const Json& item, bool prefix_written) {
  if (!prefix_written) indent_to(out, indent);
  out += '-';
  if (item.is_object() && !item.empty()) {
    out += ' ';
    bool first = true;
    for (auto it = item.begin(); it != item.end(); ++it) {
      // The dash and the space fill two columns, so the first key already stands at indent + 2 and
      // the others line up with it: {a: 1, b: 2} at indent 0 gives "- a: 1" and then "  b: 2".
      write_entry(out, indent + 2, it.key(), it.value(), first);
      first = false;
    }
    return;
  }
  if (item.is_array() && !item.empty()) {
    out += ' ';
    bool first = true;
    for (const auto& inner : item) {
      // A list within a list shares the dash line in the same way: [[1, 2]] gives "- - 1" and then
      // "  - 2".
      write_item(out, indent + 2, inner, first);
      first = false;
    }
    return;
  }
  write_value(out, indent, item);
}

}  // namespace

std::string yaml_key_text(std::string_view key) {
  return yaml_single_line_text(valid_text(key), YamlContext::Block);
}

template <class Json>
std::string yaml_block_entry(std::string_view key, const Json& value, int indent) {
  std::string out;
  write_entry(out, indent, key, value, false);
  return out;
}

template <class Json>
std::string yaml_block_mapping(const Json& mapping, int indent) {
  std::string out;
  if (!mapping.is_object() || mapping.empty()) {
    indent_to(out, indent);
    write_flow(out, mapping);
    out += '\n';
    return out;
  }
  for (auto it = mapping.begin(); it != mapping.end(); ++it) write_entry(out, indent, it.key(), it.value(), false);
  return out;
}

template <class Json>
std::string yaml_flow_value(const Json& value) {
  std::string out;
  write_flow(out, value);
  return out;
}

template <class Json>
std::string yaml_flow_entry(std::string_view key, const Json& value) {
  // The key belongs to a block mapping and follows block quoting, while the value follows flow
  // quoting: "a,b" stays plain as a key but is quoted as a value. There is no indent, so the entry
  // starts at column 0.
  const std::string key_text = yaml_key_text(key);
  std::string out = key_text.size() > kMaxImplicitKey ? "? " + key_text + "\n" : key_text;
  out += ": ";
  write_flow(out, value);
  out += '\n';
  return out;
}

template <class Json>
std::string yaml_scalar_text(const Json& scalar, bool flow) {
  return scalar_text(scalar, flow ? YamlContext::Flow : YamlContext::Block);
}

// The template bodies live in this source file, so other sources can link against just the types
// instantiated here. Another JSON type needs its own lines here and matching extern declarations
// in the header.
template std::string yaml_block_entry<nlohmann::json>(std::string_view, const nlohmann::json&, int);
template std::string yaml_block_entry<nlohmann::ordered_json>(std::string_view, const nlohmann::ordered_json&, int);
template std::string yaml_block_mapping<nlohmann::json>(const nlohmann::json&, int);
template std::string yaml_block_mapping<nlohmann::ordered_json>(const nlohmann::ordered_json&, int);
template std::string yaml_flow_value<nlohmann::json>(const nlohmann::json&);
template std::string yaml_flow_value<nlohmann::ordered_json>(const nlohmann::ordered_json&);
template std::string yaml_flow_entry<nlohmann::json>(std::string_view, const nlohmann::json&);
template std::string yaml_flow_entry<nlohmann::ordered_json>(std::string_view, const nlohmann::ordered_json&);
template std::string yaml_scalar_text<nlohmann::json>(const nlohmann::json&, bool);
template std::string yaml_scalar_text<nlohmann::ordered_json>(const nlohmann::ordered_json&, bool);

}  // namespace vorin
