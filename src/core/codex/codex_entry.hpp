#pragma once
// CodexEntry: one codex entry as the codex works with it and the front end
// receives it; always rebuilt from the entry's file, never stored.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/codex/alias.hpp"
#include "core/codex/entry_name.hpp"
#include "core/codex/family_link.hpp"
#include "core/binder/codex_kind.hpp"
#include "core/values/ink.hpp"
#include "core/values/plain_value.hpp"
#include "base/json_form.hpp"
#include "core/events/project_event_kind.hpp"

namespace vorin {

struct CodexEntry {
  std::string id;
  CodexKind kind = CodexKind::Character;
  std::optional<std::string> custom_kind;  // only for a custom kind
  std::string title;
  std::vector<Alias> aliases;
  std::optional<std::string> summary;
  std::optional<Ink> tint;
  std::optional<std::string> portrait;  // "_assets/..." picture
  std::optional<std::pair<float, float>> portrait_focus;  // each 0..1, hundredths; only with a portrait
  PlainMap meta;
  std::string path;  // NFC
  bool link = true;
  std::vector<FamilyLink> family;
  std::optional<EntryName> name;
  bool operator==(const CodexEntry&) const = default;
};

constexpr auto json_form(JsonFormOf<CodexEntry>) {
  return json_record("CodexEntry", json_field("id", &CodexEntry::id), json_field("kind", &CodexEntry::kind),
                     json_field("custom_kind", &CodexEntry::custom_kind).omit_when_absent(),
                     json_field("title", &CodexEntry::title), json_field("aliases", &CodexEntry::aliases),
                     json_field("summary", &CodexEntry::summary), json_field("tint", &CodexEntry::tint),
                     json_field("portrait", &CodexEntry::portrait).omit_when_absent(),
                     json_field("portrait_focus", &CodexEntry::portrait_focus).omit_when_absent(),
                     json_field("meta", &CodexEntry::meta), json_field("path", &CodexEntry::path),
                     json_field("link", &CodexEntry::link), json_field("family", &CodexEntry::family),
                     json_field("name", &CodexEntry::name));
}

// The kind as a reference (custom kinds with their id).
CodexKindRef codex_entry_kind(const CodexEntry& entry);

// "vorin://codex-changed": every codex entry, after one changed.
template <>
struct ProjectEventPayload<ProjectEventKind::CodexChanged> {
  using type = std::vector<CodexEntry>;
};

}  // namespace vorin
