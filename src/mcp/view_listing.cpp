#include "mcp/view_listing.hpp"

#include "core/conflicts/conflict_names.hpp"
#include "core/files/project_fs.hpp"

namespace vorin::mcp {

bool view_skip_name(std::string_view name, bool is_folder) {
  if (name.starts_with('.') || name.starts_with('~')) return true;
  if (name == "_folder.yaml" || name.ends_with(kTmpSuffix) || is_conflict_copy_name(name)) return true;
  if (is_folder) return false;
  return !name.ends_with(".md");
}

std::string_view strip_md_suffix(std::string_view name) {
  if (name.ends_with(".md")) name.remove_suffix(3);
  return name;
}

std::string view_join_path(std::string_view folder, std::string_view name) { return join_slash(folder, name); }

}  // namespace vorin::mcp
