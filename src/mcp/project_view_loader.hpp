#pragma once
// Building the ProjectView of a project folder through a file layer.

#include "base/result.hpp"
#include "core/files/project_fs.hpp"
#include "core/project/folder_listings.hpp"
#include "core/project/project_config.hpp"
#include "mcp/project_view.hpp"

namespace vorin::mcp {

// Fails (not a project) only when "vorin.yaml" cannot be read, is not UTF-8 or
// does not parse as project settings; everything else missing or malformed is
// skipped or defaulted. Every file is read as a regular file within the read
// cap (links, FIFOs and devices are left out); the documents are read on up to
// `threads` threads. With `listings` (by project-relative path, as
// `list_view_folders` gives them), the folders they hold are not listed again.
Result<ProjectView> load_project_view(ProjectFs& fs, const std::string& root, std::size_t threads = 1,
                                      const FolderListings* listings = nullptr);

// The project settings, read as the load reads them; `not_a_project` as it fails.
Result<ProjectConfig> read_view_project_file(ProjectFs& fs, const std::string& root);
// The view's title, logline, synopsis, plotlines, plot and targets from the settings
// (warnings about them are logged); `view.root` names the folder.
void read_view_settings(const ProjectConfig& config, ProjectView& view);

}  // namespace vorin::mcp
