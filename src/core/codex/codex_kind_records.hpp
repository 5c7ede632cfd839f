/*
 * Carries the data of the kind commands: a patch goes into an edit, an optional destination into a
 * deletion, and a creation answers with the new id beside the project info. Each struct is paired
 * with a json_form overload that binds its JSON keys to its members.
 */
#pragma once
// The records of the custom kind commands.

#include <optional>
#include <string>

#include "base/json_form.hpp"
#include "core/binder/codex_kind.hpp"
#include "core/values/ink.hpp"
#include "core/project/project_info.hpp"

namespace vorin {

struct CodexKindPatch {
  std::optional<std::string> name;
  std::optional<Ink> color;
};

constexpr auto json_form(JsonFormOf<CodexKindPatch>) {
  return json_record("CodexKindPatch", json_field("name", &CodexKindPatch::name),
                     json_field("color", &CodexKindPatch::color));
}

// Where the entries of a deleted kind go.
struct CodexKindMove {
  CodexKind kind = CodexKind::Character;
  // Unset by default, so a default-built move names Character and no custom kind.
  std::optional<std::string> custom_kind;
};

constexpr auto json_form(JsonFormOf<CodexKindMove>) {
  return json_record("CodexKindMove", json_field("kind", &CodexKindMove::kind),
                     json_field("custom_kind", &CodexKindMove::custom_kind));
}

struct CodexKindMade {
  std::string id;
  ProjectInfo project;
};

constexpr auto json_form(JsonFormOf<CodexKindMade>) {
  return json_record("CodexKindMade", json_field("id", &CodexKindMade::id),
                     json_field("project", &CodexKindMade::project));
}

}  // namespace vorin
