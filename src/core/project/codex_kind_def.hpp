#pragma once
// CodexKindDef: one custom codex kind as the project knows it.

#include <string>

#include "core/values/ink.hpp"
#include "base/json_form.hpp"

namespace vorin {

struct CodexKindDef {
  std::string id;    // a valid kind id
  std::string name;  // display name
  Ink color = Ink::Nezumi;
  bool listed = true;  // declared in the project file; false when known only from a folder
  bool operator==(const CodexKindDef&) const = default;
};

constexpr auto json_form(JsonFormOf<CodexKindDef>) {
  return json_record("CodexKindDef", json_field("id", &CodexKindDef::id), json_field("name", &CodexKindDef::name),
                     json_field("color", &CodexKindDef::color), json_field("listed", &CodexKindDef::listed));
}

}  // namespace vorin
