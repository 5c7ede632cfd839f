#pragma once
// Codex kinds: the four built-in kinds of codex entries and the writer's own
// (custom) kinds, each custom kind named by its id.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json_form.hpp"

namespace vorin {

// The codes are stored and compared as bytes: 0 to 3 built in, 4 custom.
enum class CodexKind : std::uint8_t { Character = 0, Place = 1, Item = 2, Lore = 3, Custom = 4 };

// The code of a document that is no codex entry.
inline constexpr std::uint8_t kNoCodexKind = 255;

inline constexpr std::string_view kCodexKindWords[] = {"character", "place", "item", "lore", "custom"};

constexpr auto json_form(JsonFormOf<CodexKind>) {
  return json_enum<CodexKind>("character", "place", "item", "lore", "custom");
}

std::string_view codex_kind_word(CodexKind kind);

// A built-in kind, or a custom kind together with its id (empty for built-in kinds).
struct CodexKindRef {
  CodexKind kind = CodexKind::Character;
  std::string custom_id;

  static CodexKindRef builtin(CodexKind kind) { return {kind, {}}; }
  static CodexKindRef custom(std::string id) { return {CodexKind::Custom, std::move(id)}; }
  bool operator==(const CodexKindRef&) const = default;
};

// The id of a custom kind; none for a built-in one.
std::optional<std::string> custom_kind_id(const CodexKindRef& kind);

// The custom kind's id, or the kind word of a built-in kind.
std::string kind_label(const CodexKindRef& kind);

// "character", "place", "item" and "lore" give their codes 0 to 3; every
// other text, "custom" included, gives 255.
std::uint8_t builtin_kind_from_word(std::string_view word);

}  // namespace vorin
