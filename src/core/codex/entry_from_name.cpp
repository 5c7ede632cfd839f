/*
 * Turns the parts of a generated name into aliases, into a structured EntryName and into that
 * EntryName's YAML line. entry_name_of gathers the parts by kind and render_entry_name writes such
 * a result out, while aliases_from_name works from the parts directly.
 */
#include "core/codex/entry_from_name.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "base/utf8.hpp"
#include "core/yaml_edit/pad_flow_braces.hpp"
#include "platform/unicode/trim.hpp"
#include "platform/yaml/yaml_writer.hpp"

namespace vorin {
namespace {

std::size_t scalar_count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size();) {
    char32_t c = 0;
    at += decode_utf8(text, at, c);
    ++count;
  }
  return count;
}

// A space, the ideographic space U+3000 and Latin letters fall outside these ranges, so one of
// them is enough to make is_all_east_asian answer false.
bool is_east_asian_letter(char32_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x20000 && c <= 0x3134F) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) ||
         (c >= 0xFF66 && c <= 0xFF9F) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) ||
         (c >= 0x3130 && c <= 0x318F) || c == 0x3005 || c == 0x3007;
}

bool is_all_east_asian(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    char32_t c = 0;
    at += decode_utf8(text, at, c);
    if (!is_east_asian_letter(c)) return false;
  }
  return true;
}

// None when no part has this kind, which later keeps the key out of the rendered line. Two given
// parts "Anna" and "Maria" become "Anna Maria".
std::optional<std::string> joined_parts(const GeneratedName& name, NamePartKind kind) {
  std::optional<std::string> joined;
  for (const NamePart& part : name.parts) {
    if (part.kind != kind) continue;
    joined = joined ? *joined + " " + part.text : part.text;
  }
  return joined;
}

}  // namespace

std::vector<Alias> aliases_from_name(const GeneratedName& name, std::string_view title) {
  std::vector<const NamePart*> ordered;
  for (const NamePart& part : name.parts)
    if (part.kind == NamePartKind::Given || part.kind == NamePartKind::Single) ordered.push_back(&part);
  // A second pass, so family parts follow the others whatever their order in the name: Satō
  // (family), Kōji (given) yields Kōji, Satō.
  for (const NamePart& part : name.parts)
    if (part.kind == NamePartKind::Family) ordered.push_back(&part);
  std::vector<Alias> aliases;
  for (const NamePart* part : ordered) {
    const std::string text(trim_white_space(part->text));
    // The comparison with the title is exact, case included, and is made after trimming the part.
    if (text == title || scalar_count(text) <= 1) continue;
    if (std::any_of(aliases.begin(), aliases.end(), [&](const Alias& a) { return a.text == text; })) continue;
    aliases.push_back(Alias{text, AliasCase::Auto, false});
  }
  return aliases;
}

EntryName entry_name_of(const GeneratedName& name) {
  EntryName entry;
  entry.culture = name.culture;
  entry.given = joined_parts(name, NamePartKind::Given);
  entry.family = joined_parts(name, NamePartKind::Family);
  entry.single = joined_parts(name, NamePartKind::Single);
  entry.patronym = joined_parts(name, NamePartKind::Patronym);
  // all_of is true for an empty range, so the test for parts keeps a name without any from getting
  // an empty native form.
  const bool every_native = !name.parts.empty() && std::all_of(name.parts.begin(), name.parts.end(),
                                                               [](const NamePart& p) { return p.native.has_value(); });
  if (every_native) {
    std::string all;
    for (const NamePart& part : name.parts) all += *part.native;
    // Decided over all parts together: one part with a Latin letter puts spaces between all of
    // them.
    const bool close = is_all_east_asian(all);
    std::string native;
    for (std::size_t i = 0; i < name.parts.size(); ++i) {
      if (i > 0 && !close) native += " ";
      native += *name.parts[i].native;
    }
    entry.native = std::move(native);
  }
  return entry;
}

std::string render_entry_name(const EntryName& name) {
  // The ordered JSON type keeps the order of insertion, so the culture comes first and the parts
  // follow in the order of the table below.
  nlohmann::ordered_json value = nlohmann::ordered_json::object();
  value["culture"] = name.culture;
  const std::pair<const char*, const std::optional<std::string>*> parts[] = {
      {"given", &name.given}, {"family", &name.family}, {"single", &name.single},
      {"patronym", &name.patronym}, {"native", &name.native}};
  for (const auto& [key, part] : parts)
    if (*part) value[key] = **part;
  std::string line = yaml_flow_entry("name", value);
  while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
  return pad_flow_braces(line);
}

}  // namespace vorin
