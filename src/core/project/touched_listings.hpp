#pragma once
// Listings of the folders a binder change touched, taken on pool threads
// while the change still writes those folders' folder files. Started once the
// change has made its last rename, new file or rewrite in those folders: from then
// on what it still does there is writing the folder file (through a temporary file
// the walks skip), so every other entry listed is as the change leaves it, and the
// folder file's own entry is looked at again when the listing is taken. Why this is
// the listing a pass after the change would take is set out in docs/rescan-reuse.md.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/fs_entry.hpp"
#include "core/parallel/worker_pool.hpp"
#include "core/project/project_state.hpp"

namespace vorin {

// The folder file of a manuscript folder: its metadata and the order of its children.
inline constexpr std::string_view kFolderFileName = "_folder.yaml";

// From this many children on, a folder's listing is worth another thread (handing
// work to a pool thread costs some microseconds, the listing of a thousand entries
// a millisecond).
inline constexpr std::size_t kChildrenWorthAThread = 256;
// From this many children on, a touched folder is listed ahead: the change's folder
// file writes wait on the disk far longer than handing the listing out costs.
inline constexpr std::size_t kChildrenWorthListingAhead = 16;

class TouchedListings {
 public:
  TouchedListings() = default;
  TouchedListings(const TouchedListings&) = delete;
  TouchedListings& operator=(const TouchedListings&) = delete;
  // Waits for the listings nobody took.
  ~TouchedListings();

  // Starts listing each of the folders (by id) that is in the store with enough
  // children to be worth listing ahead; the others, and those no pool thread took, are
  // left to the rescan.
  void start(const ProjectState& state, const std::vector<std::string>& folder_ids);

  // Whether the folder (by its project path) is listed here and not yet taken.
  bool holds(std::string_view folder_path) const;

  // The listing of the folder (by its project path) as taken here, its folder file's
  // entry as it stands now; none when the folder was not listed here or the listing
  // or the look at the folder file failed. Each folder is taken once; different
  // folders may be taken on different threads at once.
  std::optional<std::vector<FsEntry>> take(const ProjectFiles& files, std::string_view folder_path);

 private:
  struct Listing {
    std::string path;
    std::optional<std::vector<FsEntry>> entries;  // none: the listing failed
    std::unique_ptr<PoolWork> work;
    bool taken = false;
  };
  Listing* find(std::string_view folder_path) const;

  std::vector<std::unique_ptr<Listing>> listings_;
};

// The folder's entries with its folder file's entry made `now` (none: the file is
// gone), kept in the order of the names' bytes.
void replace_folder_file_entry(std::vector<FsEntry>& entries, std::optional<FsEntry> now);

}  // namespace vorin
