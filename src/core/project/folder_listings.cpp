/*
 * Walks the folders breadth first: one level is listed through parallel_for, then the calling
 * thread stores the results and gathers the accepted subfolders as the next level. The walk ends
 * at a level with no folders.
 */
#include "core/project/folder_listings.hpp"

#include <optional>

#include "core/binder/file_names.hpp"
#include "core/parallel/parallel_for.hpp"

namespace vorin {

FolderListings list_folders_ahead(const ProjectFiles& files, const std::vector<std::string>& roots,
                                  const DescendFn& descend, std::size_t workers) {
  return list_folders_ahead([&files](const std::string& folder) { return project_files_list_dir(files, folder); },
                            roots, descend, workers);
}

FolderListings list_folders_ahead(const ListFolderFn& list, const std::vector<std::string>& roots,
                                  const DescendFn& descend, std::size_t workers) {
  FolderListings listings;
  std::vector<std::string> level = roots;
  while (!level.empty()) {
    std::vector<std::optional<Result<std::vector<FsEntry>>>> listed(level.size());
    // Each call writes only its own slot, so the slots need no lock; list must bear calls from
    // several threads at once.
    parallel_for(level.size(), workers, [&](std::size_t k) { listed[k] = list(level[k]); });
    std::vector<std::string> next;
    for (std::size_t k = 0; k < level.size(); ++k) {
      if (listed[k]->ok()) {
        for (const FsEntry& entry : listed[k]->value()) {
          if (entry.is_dir && descend(level[k], entry)) next.push_back(join_rel_path(level[k], entry.name));
        }
      }
      // Moved last, since the loop above still reads the path and entries. A path met twice keeps
      // its first listing.
      listings.emplace(std::move(level[k]), std::move(*listed[k]));
    }
    level = std::move(next);
  }
  return listings;
}

}  // namespace vorin
