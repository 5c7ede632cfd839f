/*
 * Passes the rescan's questions on to the binder, sync-name and YAML helpers, and builds the
 * folder, id and title of the Codex kind roots.
 */
#include "core/project/rescan_links.hpp"

#include "core/binder/kind_id.hpp"
#include "core/binder/codex_kind_folder.hpp"
#include "core/files/sync_copy_names.hpp"
#include "core/yaml_edit/yaml_id_line.hpp"

namespace vorin {

bool rescan_is_conflict_name(std::string_view name) { return conflict_copy_original(name).has_value(); }

bool rescan_is_kind_id(std::string_view id) { return is_valid_kind_id(id); }

bool rescan_has_id_line(std::string_view yaml) { return yaml_has_id_line(yaml); }

std::vector<CodexKindRoot> builtin_codex_kind_roots() {
  std::vector<CodexKindRoot> roots;
  for (CodexKind kind : {CodexKind::Character, CodexKind::Place, CodexKind::Item, CodexKind::Lore}) {
    roots.push_back({std::string(builtin_codex_kind_folder(kind)), std::string(builtin_codex_kind_tag(kind)),
                     std::string(codex_kind_word(kind))});
  }
  return roots;
}

// Does not check the kind id itself; rescan_is_kind_id is the test for that. The braces below fill
// folder, id and title in that order.
CodexKindRoot custom_codex_kind_root(std::string_view kind_id) {
  CodexKindRef kind = CodexKindRef::custom(std::string(kind_id));
  return {codex_kind_folder(kind), codex_kind_tag(kind), std::string(kind_id)};
}

}  // namespace vorin
