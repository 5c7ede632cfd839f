#include "core/project/rescan_links.hpp"

#include <regex>

#include "core/codex/kind_id.hpp"
#include "core/project/codex_kind_folder.hpp"
#include "core/project/yaml_id_line.hpp"

namespace vorin {

// STAND-IN (conflict copies): the sync-conflict service is being built beside
// this code; until it lands, the two name forms below are recognised here and
// the OneDrive form (which needs the conflict store's lookups) is not
// recognised yet, and copies are not moved into the conflict store. These
// functions forward to that service once it exists.

bool rescan_is_conflict_name(std::string_view name) {
  static const std::regex syncthing(R"(^(.+?)\.sync-conflict-[0-9]{8}-[0-9]{6}(?:-[A-Z0-9]{7})?(\.[^.]*)?$)");
  static const std::regex dropbox(R"(^(.+?) \([^()]*conflicted copy[^()]*\)(?: \([0-9]+\))?(\.[^.]*)?$)");
  // Both forms carry a fixed text; most names are settled by looking for it.
  if (name.find(".sync-conflict-") == std::string_view::npos &&
      name.find("conflicted copy") == std::string_view::npos) {
    return false;
  }
  std::string text(name);
  return std::regex_match(text, syncthing) || std::regex_match(text, dropbox);
}

bool rescan_is_onedrive_copy(const ProjectFiles&, std::string_view, std::string_view) { return false; }

// Moves nothing until the conflict store exists: copies stay where they are
// (the rescan passes them over), so no file is touched.
std::vector<std::string> record_conflict_notices(ProjectFiles&, const std::vector<std::string>&,
                                                 std::chrono::system_clock::time_point) {
  return {};
}

bool rescan_is_kind_id(std::string_view id) { return is_valid_kind_id(id); }

bool rescan_has_id_line(std::string_view yaml) { return yaml_id_line_find(yaml); }

std::vector<CodexKindRoot> builtin_codex_kind_roots() {
  std::vector<CodexKindRoot> roots;
  for (CodexKind kind : {CodexKind::Character, CodexKind::Place, CodexKind::Item, CodexKind::Lore}) {
    roots.push_back({std::string(builtin_codex_kind_folder(kind)), std::string(builtin_codex_kind_tag(kind)),
                     std::string(codex_kind_word(kind))});
  }
  return roots;
}

CodexKindRoot custom_codex_kind_root(std::string_view kind_id) {
  CodexKindRef kind = CodexKindRef::custom(std::string(kind_id));
  return {codex_kind_folder(kind), codex_kind_tag(kind), std::string(kind_id)};
}

}  // namespace vorin
