#pragma once
// What the rescan asks of the sync tools' copy names and the Codex kinds:
// copy names, the Codex kind folders and ids, and the id line of a front matter.
// Kept in one place so the rescan reads the same answers everywhere.

#include <string>
#include <string_view>
#include <vector>

#include "core/files/project_files.hpp"

namespace vorin {

// A name in the form a sync tool gives its conflict copies (Syncthing, Dropbox).
bool rescan_is_conflict_name(std::string_view name);
// A valid custom Codex kind id.
bool rescan_is_kind_id(std::string_view id);
// True when one line of the front matter is the `id` key, plain or quoted.
bool rescan_has_id_line(std::string_view yaml);

struct CodexKindRoot {
  std::string folder;  // "codex/characters", "codex/custom/<id>"
  std::string id;      // "codex-character", "codex-custom-<id>"
  std::string title;   // "character", the custom kind id
};

// The four built-in kinds in the order character, place, item, lore.
std::vector<CodexKindRoot> builtin_codex_kind_roots();
CodexKindRoot custom_codex_kind_root(std::string_view kind_id);

}  // namespace vorin
