/*
 * Reads stored field definitions, checks a submitted list and merges it into the old `fields`
 * entries. The merge relies on the checks having passed: it does not look for duplicates or
 * missing reserved fields itself. It reads each old entry through the same reader, so "unchanged"
 * means equal as read, not equal as stored.
 */
#include "core/collections/field_def.hpp"

#include <algorithm>

#include "base/log_line.hpp"
#include "core/collections/field_def_object.hpp"
#include "core/values/json_scalar_text.hpp"
#include "core/yaml_edit/yaml_lines.hpp"

namespace vorin {

// The enum value is the index into the names, so both must keep the same order.
std::string_view field_type_text(FieldType type) { return kFieldTypeNames[static_cast<int>(type)]; }

std::optional<FieldType> field_type_from_text(std::string_view text) {
  // The bound is the number of names in kFieldTypeNames; a type added there needs it raised, or
  // its name is not recognised.
  for (int i = 0; i < 7; ++i)
    if (kFieldTypeNames[i] == text) return static_cast<FieldType>(i);
  return std::nullopt;
}

std::optional<FieldType> reserved_field_type(std::string_view key) {
  for (const auto& r : kReservedFields)
    if (r.key == key) return r.type;
  return std::nullopt;
}

FieldDef read_field_def(std::string_view key, const PlainValue& stored) {
  FieldDef def;
  def.key = std::string(key);
  // A stored value that is no mapping leaves the record's defaults, apart from the key and a
  // reserved type.
  const bool map = stored.is_object();
  std::optional<std::string> type_text;
  if (map)
    if (auto it = stored.find("type"); it != stored.end()) type_text = json_scalar_to_string(*it);
  if (type_text) {
    if (auto t = field_type_from_text(*type_text)) {
      def.type = *t;
    } else {
      log_line("vorin.yaml: field `" + def.key + "` has unknown type `" + *type_text + "`, read as text");
    }
  }
  if (auto reserved = reserved_field_type(key)) {
    // Logged only when a type was written; a missing one is filled in silently.
    if (def.type != *reserved && type_text)
      log_line("vorin.yaml: reserved field `" + def.key + "` keeps its own type");
    // The reserved type wins over the stored one: `pov` with type "text" reads as CodexRef. This
    // comes before the options are read, because they depend on the final type.
    def.type = *reserved;
    def.reserved = true;
  }
  if (map && def.type == FieldType::Choice)
    if (auto it = stored.find("options"); it != stored.end() && it->is_array())
      for (const auto& item : *it)
        if (auto t = json_scalar_to_string(item)) def.options.push_back(*t);
  if (map)
    if (auto it = stored.find("name"); it != stored.end())
      if (auto t = json_scalar_to_string(*it); t && !trim_white(*t).empty()) def.name = t;
  return def;
}

Status validate_field_defs(const std::vector<FieldDef>& defs) {
  std::vector<std::string_view> seen;
  for (const auto& d : defs) {
    if (!is_valid_field_key(d.key))
      return AppError::invalid("`" + d.key + "` is not a field key (a\xE2\x80\x93z, 0\xE2\x80\x93" "9, _; starts with a letter; \xE2\x89\xA4 32)");
    if (std::find(seen.begin(), seen.end(), d.key) != seen.end())
      return AppError::invalid("field `" + d.key + "` is listed twice");
    seen.push_back(d.key);
    if (d.name && trim_white(*d.name).empty()) return AppError::invalid("field `" + d.key + "` has a blank name");
    if (auto r = reserved_field_type(d.key); r && *r != d.type)
      return AppError::invalid("field `" + d.key + "` is reserved and keeps its type");
  }
  // Each reserved field must be submitted, so leaving one out cannot delete it.
  for (const auto& r : kReservedFields)
    if (std::find(seen.begin(), seen.end(), r.key) == seen.end())
      return AppError::invalid("reserved field `" + std::string(r.key) + "` is missing");
  return {};
}

FieldsMap merge_field_defs(const FieldsMap& old_fields, const std::vector<FieldDef>& defs, bool keep_beat) {
  auto find_old = [&](std::string_view key) -> const PlainValue* {
    for (const auto& [k, v] : old_fields)
      if (k == key) return &v;
    return nullptr;
  };
  FieldsMap out;
  for (const auto& d : defs) {
    const PlainValue* old = find_old(d.key);
    if (old) {
      FieldDef was = read_field_def(d.key, *old);
      // The stored value is reused whole, so an unknown type read as text stays in the file until
      // the field is edited.
      if (was.name == d.name && was.type == d.type && was.options == d.options) {
        out.emplace_back(d.key, *old);
        continue;
      }
    }
    // Rebuilt: the old mapping's other keys kept, with type, name and options set.
    out.emplace_back(d.key, field_def_object(field_type_text(d.type), d.name, d.options, old));
  }
  // Old entries the list does not manage go back next to their old neighbour.
  for (std::size_t i = 0; i < old_fields.size(); ++i) {
    const std::string& key = old_fields[i].first;
    const PlainValue& value = old_fields[i].second;
    // An invalid key cannot pass the checks on a submitted list, so its absence is no deletion. A
    // valid key left out is dropped, except "beat" when `keep_beat` is set.
    bool carried = !is_valid_field_key(key) || (keep_beat && key == "beat");
    if (!carried) continue;
    if (std::any_of(out.begin(), out.end(), [&](const auto& e) { return e.first == key; })) continue;
    std::size_t at = 0;
    // Walks back to the nearest earlier old entry that is still present and inserts after it, or
    // at the front if there is none. Old `pov`, `My Key`, `mood` with submitted `mood`, `pov`
    // gives `mood`, `pov`, `My Key`. Entries already put back serve as neighbours too, so a run of
    // them keeps its order.
    for (std::size_t j = i; j-- > 0;) {
      auto it = std::find_if(out.begin(), out.end(), [&](const auto& e) { return e.first == old_fields[j].first; });
      if (it != out.end()) {
        at = static_cast<std::size_t>(it - out.begin()) + 1;
        break;
      }
    }
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), {key, value});
  }
  return out;
}

}  // namespace vorin
