#pragma once
// The records of the codex entry commands: the partial change of an entry and
// the answer of a command that made one.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json_form.hpp"
#include "core/codex/codex_entry.hpp"

namespace vorin {

// Every field may be left out (unchanged); `summary`, `tint`, `portrait` and
// `portrait_focus` given as null clear the value.
struct CodexPatch {
  std::optional<CodexKind> kind;
  std::optional<std::string> custom_kind;  // only together with `kind`
  std::optional<std::vector<Alias>> aliases;
  std::optional<std::optional<std::string>> summary;
  std::optional<std::optional<Ink>> tint;
  std::optional<std::optional<std::string>> portrait;
  std::optional<std::optional<std::pair<float, float>>> portrait_focus;
  std::optional<bool> link;
};

constexpr auto json_form(JsonFormOf<CodexPatch>) {
  return json_record("CodexPatch", json_field("kind", &CodexPatch::kind),
                     json_field("custom_kind", &CodexPatch::custom_kind),
                     json_field("aliases", &CodexPatch::aliases), json_field("summary", &CodexPatch::summary),
                     json_field("tint", &CodexPatch::tint), json_field("portrait", &CodexPatch::portrait),
                     json_field("portrait_focus", &CodexPatch::portrait_focus),
                     json_field("link", &CodexPatch::link));
}

struct CodexCreated {
  std::string id;
  std::vector<CodexEntry> entries;  // every entry of the project after the change
};

constexpr auto json_form(JsonFormOf<CodexCreated>) {
  return json_record("CodexCreated", json_field("id", &CodexCreated::id),
                     json_field("entries", &CodexCreated::entries));
}

}  // namespace vorin
