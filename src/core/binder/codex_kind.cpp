/*
 * Turns kinds into words and ids, and built-in words back into codes, with the word table indexed
 * by the enum's value.
 */
#include "core/binder/codex_kind.hpp"

namespace vorin {

std::string_view codex_kind_word(CodexKind kind) { return kCodexKindWords[static_cast<int>(kind)]; }

std::optional<std::string> custom_kind_id(const CodexKindRef& kind) {
  if (kind.kind != CodexKind::Custom) return std::nullopt;
  return kind.custom_id;
}

std::string kind_label(const CodexKindRef& kind) {
  if (kind.kind == CodexKind::Custom) return kind.custom_id;
  return std::string(codex_kind_word(kind.kind));
}

std::uint8_t builtin_kind_from_word(std::string_view word) {
  // The bound leaves out the table's last word, as a custom kind also needs its id.
  for (std::uint8_t code = 0; code < 4; ++code)
    if (kCodexKindWords[code] == word) return code;
  return kNoCodexKind;
}

}  // namespace vorin
