#include "mcp/view_listing.hpp"

#include "core/conflicts/conflict_names.hpp"

namespace vorin::mcp {

std::string_view strip_md_suffix(std::string_view name) {
  if (name.ends_with(".md")) name.remove_suffix(3);
  return name;
}

std::string view_join_path(std::string_view folder, std::string_view name) { return join_slash(folder, name); }

}  // namespace vorin::mcp
