#pragma once
// Which folder entries the project view reads, and its path helpers.

#include <string>
#include <string_view>

namespace vorin::mcp {

// True for names starting with "." or "~", "_folder.yaml", names ending in
// ".vorin-tmp", sync-conflict copies, and files not ending in ".md".
bool view_skip_name(std::string_view name, bool is_folder);

// The name without a final ".md".
std::string_view strip_md_suffix(std::string_view name);

// folder + "/" + name (just the name when the folder is empty).
std::string view_join_path(std::string_view folder, std::string_view name);

}  // namespace vorin::mcp
