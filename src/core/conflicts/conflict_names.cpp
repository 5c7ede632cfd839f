/*
 * Sorts project-relative paths by exact, case-sensitive text tests and maps a copy's name form to
 * its source.
 */
#include "core/conflicts/conflict_names.hpp"

#include "core/binder/file_names.hpp"

namespace vorin {

ConflictSource conflict_source(CopyNameForm form) {
  return form == CopyNameForm::Dropbox ? ConflictSource::Dropbox : ConflictSource::Syncthing;
}

// The order matters: ".vorin/a.md" is Other because the prefix test comes before the suffix test,
// and "notes/vorin.yaml" is Other because the root names must match whole.
ConflictKind conflict_kind(std::string_view path) {
  if (path == "vorin.yaml") return ConflictKind::Project;
  if (path == "collections.yaml") return ConflictKind::Collections;
  if (path.starts_with(".vorin/")) return ConflictKind::Other;
  if (split_parent(path).second == "_folder.yaml") return ConflictKind::Folder;
  if (path.ends_with(".md")) return ConflictKind::Doc;
  return ConflictKind::Other;
}

// The slash keeps "research-notes/a.md" out.
bool is_research_path(std::string_view path) { return path == "research" || path.starts_with("research/"); }

bool has_hidden_component(std::string_view path) {
  while (true) {
    if (path.starts_with('.')) return true;
    std::size_t slash = path.find('/');
    if (slash == std::string_view::npos) return false;
    path = path.substr(slash + 1);
  }
}

}  // namespace vorin
