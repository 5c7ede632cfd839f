#pragma once
// Listing a project's folders ahead of a walk: level by level from the given
// roots, each level's folders on several threads, so that a walk over many
// folders does not wait on one listing at a time.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/result.hpp"
#include "core/files/project_files.hpp"

namespace vorin {

// Each listed folder's entries, or the error its listing gave, by project-relative path.
using FolderListings = std::unordered_map<std::string, Result<std::vector<FsEntry>>>;

using ListFolderFn = std::function<Result<std::vector<FsEntry>>(const std::string& folder)>;
using DescendFn = std::function<bool(std::string_view folder, const FsEntry& entry)>;

// Lists the roots and every folder below them that `descend` takes (given the
// folder's path and the entry of the folder within it) through `list`; a folder
// that cannot be listed is kept with its error.
FolderListings list_folders_ahead(const ListFolderFn& list, const std::vector<std::string>& roots,
                                  const DescendFn& descend, std::size_t workers);
// The same through the project's file layer.
FolderListings list_folders_ahead(const ProjectFiles& files, const std::vector<std::string>& roots,
                                  const DescendFn& descend, std::size_t workers);

}  // namespace vorin
