/*
 * Rebuilds an entry's kind reference; a custom kind without an id gets "".
 */
#include "core/codex/codex_entry.hpp"

namespace vorin {

CodexKindRef codex_entry_kind(const CodexEntry& entry) {
  if (entry.kind == CodexKind::Custom) return CodexKindRef::custom(entry.custom_kind.value_or(""));
  return CodexKindRef::builtin(entry.kind);
}

}  // namespace vorin
