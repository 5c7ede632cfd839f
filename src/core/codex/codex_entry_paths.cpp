/*
 * Works out a new entry file's path and hangs entries under their kind's folder node. The folder
 * is made sure of first, because the names already taken are then listed from it. Without that
 * node in the store, nothing is appended and no error is reported.
 */
#include "core/codex/codex_entry_paths.hpp"

#include "core/binder/file_names.hpp"
#include "core/binder/codex_kind_folder.hpp"
#include "core/codex/codex_kind_list.hpp"
#include "core/project/project_state.hpp"

namespace vorin {

std::string entry_file_stem(std::string_view path) {
  // With no slash, rfind gives npos and npos + 1 wraps to 0, so "a/Mira.md" and "Mira.md" both
  // give "Mira".
  std::string stem(path.substr(path.rfind('/') + 1));
  if (stem.ends_with(".md")) stem.resize(stem.size() - 3);
  return stem;
}

Result<std::string> free_path_in(ProjectState& state, const std::string& folder, const std::string& stem) {
  const std::vector<std::string> names = TRY(project_files_taken_names(state.files, folder));
  return folder + "/" + free_file_name(stem, ".md", names);
}

Result<std::string> free_entry_path(ProjectState& state, const CodexKindRef& kind, const std::string& stem) {
  const std::string folder = codex_kind_folder(kind);
  TRY(ensure_folder(state.files, folder));
  return free_path_in(state, folder, stem);
}

void append_to_kind_folder(NodeStore& store, const std::string& tag, std::string_view id) {
  if (auto parent = store_find_node(store, tag); parent.ok()) {
    std::vector<std::string> children = parent.value()->children;
    children.push_back(std::string(id));
    store_set_children(store, tag, children);
  }
}

}  // namespace vorin
