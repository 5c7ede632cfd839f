#pragma once
// FieldDef: one custom metadata field's definition as the project's settings
// give it to the front end. Read, checked and replaced by the collections.

#include <optional>
#include <string>
#include <vector>

#include "base/json_form.hpp"

namespace vorin {

enum class FieldType { Text, Number, Date, Choice, SortKey, Plotlines, CodexRef };

struct FieldDef {
  std::string key;
  std::optional<std::string> name;
  FieldType type = FieldType::Text;
  std::vector<std::string> options;
  bool reserved = false;
  bool operator==(const FieldDef&) const = default;
};

constexpr auto json_form(JsonFormOf<FieldType>) {
  return json_enum<FieldType>("text", "number", "date", "choice", "sort-key", "plotlines", "codex-ref");
}

constexpr auto json_form(JsonFormOf<FieldDef>) {
  return json_record("FieldDef", json_field("key", &FieldDef::key), json_field("name", &FieldDef::name),
                     json_field("type", &FieldDef::type), json_field("options", &FieldDef::options),
                     json_field("reserved", &FieldDef::reserved));
}

}  // namespace vorin
