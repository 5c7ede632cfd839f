#pragma once
// A partial change of a codex entry's front matter: the values the entry has
// after the patch, and its text with them, edited in place where the lines
// allow and the edit reads back as meant, else with the whole front matter
// block written anew.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.hpp"
#include "core/codex/codex_entry_records.hpp"
#include "core/documents/document.hpp"

namespace vorin {

// The values of an entry that a patch may change.
struct EntryValues {
  std::vector<Alias> aliases;
  std::optional<std::string> summary;
  std::optional<Ink> tint;
  std::optional<std::string> portrait;
  std::optional<std::pair<float, float>> focus;
  bool link = true;
  bool operator==(const EntryValues&) const = default;
};

EntryValues values_of(const CodexEntry& entry);

// The values after the patch; a bad alias, portrait or focus is `invalid`.
Result<EntryValues> patched_values(const CodexEntry& current, const CodexPatch& patch);

// The entry's text (`parsed` from `text`, at `path`) with the values `next`
// and the kind `new_kind`; none when nothing changes. A text edited in place
// that does not read back as meant is logged and written whole instead.
std::optional<std::string> patched_entry_text(std::string_view text, const ParsedDocument& parsed,
                                              std::string_view id, std::string_view path,
                                              const CodexKindRef& old_kind, const EntryValues& current,
                                              const EntryValues& next, CodexKind new_kind);

}  // namespace vorin
