/*
 * Builds TypeScript source text from names and pieces that are already rendered; every function
 * depends on its arguments alone. The layout functions first write the one-line form, measure it
 * against kTsLineWidth, and fall back to one item per line, which is not measured again. Items are
 * pasted in as given, so the caller quotes them beforehand with ts_string_literal or
 * ts_property_name.
 */
#include "ts_text.hpp"

#include <cctype>

#include "platform/json/json_string_escape.hpp"

namespace vorin {
namespace {

bool is_identifier(std::string_view key) {
  if (key.empty()) return false;
  for (std::size_t i = 0; i < key.size(); ++i) {
    // The cast matters: the <cctype> functions are undefined for negative char values, which bytes
    // above 127 can be.
    const auto c = static_cast<unsigned char>(key[i]);
    const bool letter = std::isalpha(c) || c == '_' || c == '$';
    // A digit counts only after the first character: "d2" stays bare, "2d" gets quoted.
    if (!letter && !(i > 0 && std::isdigit(c))) return false;
  }
  return true;
}

}  // namespace

TsType ts_or_null(TsType type) {
  // Keeps a second " | null" from being appended.
  if (type.nullable) return type;
  return TsType{type.text + " | null", true, true};
}

TsType ts_list_of(const TsType& element) {
  // The flags fall back to false: "(string | null)[]" is itself neither nullable nor a bare union.
  return TsType{(element.is_union ? "(" + element.text + ")" : element.text) + "[]"};
}

std::string ts_union_alias(std::string_view name, const std::vector<std::string>& alternatives) {
  const std::string head = "export type " + std::string(name) + " =";
  if (alternatives.empty()) return head + " never;\n";
  const std::string line = ts_join(alternatives, " | ");
  // The two added ones are the space after "=" and the ";"; the newline is not counted.
  if (head.size() + 1 + line.size() + 1 <= kTsLineWidth) return head + " " + line + ";\n";
  std::string lines = head;
  for (const std::string& alternative : alternatives) lines += "\n  | " + alternative;
  return lines + ";\n";
}

std::string ts_object_member(std::string_view head, const std::vector<std::string>& members) {
  if (members.empty()) return std::string(head) + "Record<string, never>;\n";
  const std::string line = std::string(head) + "{ " + ts_join(members, "; ") + " };\n";
  // The newline is already in the line, hence the minus one.
  if (line.size() - 1 <= kTsLineWidth) return line;
  // Repeats the leading spaces of the head, which must hold some other character: npos would be an
  // impossible length.
  const std::string indent(head.find_first_not_of(' '), ' ');
  std::string lines = std::string(head) + "{\n";
  for (const std::string& member : members) lines += indent + "  " + member + ";\n";
  return lines + indent + "};\n";
}

std::string ts_list_constant(std::string_view name, const std::vector<std::string>& elements) {
  const std::string head = "export const " + std::string(name) + " = [";
  const std::string line = ts_join(elements, ", ");
  // 11 is the length of "] as const;".
  if (head.size() + line.size() + 11 <= kTsLineWidth) return head + line + "] as const;\n";
  std::string lines = head + "\n";
  for (const std::string& element : elements) lines += "  " + element + ",\n";
  return lines + "] as const;\n";
}

std::string ts_type_import(const std::set<std::string>& names) {
  if (names.empty()) return "";
  const std::string line =
      "import type { " + ts_join(std::vector<std::string>(names.begin(), names.end()), ", ") + " } from \"./records\";";
  if (line.size() <= kTsLineWidth) return line + "\n";
  std::string lines = "import type {\n";
  for (const std::string& name : names) lines += "  " + name + ",\n";
  return lines + "} from \"./records\";\n";
}

std::string ts_join(const std::vector<std::string>& texts, std::string_view separator) {
  std::string out;
  for (const std::string& text : texts) {
    if (!out.empty()) out += separator;
    out += text;
  }
  return out;
}

std::string ts_string_literal(std::string_view text) {
  std::string out;
  append_json_string(out, text);
  return out;
}

std::string ts_property_name(std::string_view key) {
  return is_identifier(key) ? std::string(key) : ts_string_literal(key);
}

std::string ts_constant_case(std::string_view type_name) {
  std::string out;
  for (std::size_t i = 0; i < type_name.size(); ++i) {
    const auto c = static_cast<unsigned char>(type_name[i]);
    if (std::isupper(c) && i > 0) {
      const auto before = static_cast<unsigned char>(type_name[i - 1]);
      const bool next_lower = i + 1 < type_name.size() && std::islower(static_cast<unsigned char>(type_name[i + 1]));
      // A capital starts a word after a lowercase letter or digit ("Utf8Text" -> "UTF8_TEXT"), or
      // as the last capital of a run before a lowercase letter ("JSONValue" -> "JSON_VALUE").
      // "TypeID" gives "TYPE_ID", as nothing follows the D.
      if (std::islower(before) || std::isdigit(before) || (std::isupper(before) && next_lower)) out += '_';
    }
    out += static_cast<char>(std::toupper(c));
  }
  return out;
}

}  // namespace vorin
