#pragma once
// What the rescan asks of the sync-conflict and Codex services: conflict-copy
// names, the Codex kind folders and ids, and the id line of a front matter.
// Kept in one place so the rescan reads the same answers everywhere.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/project_files.hpp"

namespace vorin {

// A name in the form a sync tool gives its conflict copies (Syncthing, Dropbox).
bool rescan_is_conflict_name(std::string_view name);
// A OneDrive-style conflict copy of a file of the same folder.
bool rescan_is_onedrive_copy(const ProjectFiles& files, std::string_view folder, std::string_view name);
// Moves the sync-conflict copies among the project-relative paths into the
// conflict store and gives the notices of the new ones (their paths).
std::vector<std::string> record_conflict_notices(ProjectFiles& files, std::string_view project_id,
                                                 const std::vector<std::string>& paths,
                                                 std::chrono::system_clock::time_point now);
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
