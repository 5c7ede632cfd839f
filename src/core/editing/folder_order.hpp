#pragma once
// Folder files and parents as the binder operations use them. Under the
// project lock.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/binder/folder_file.hpp"
#include "core/project/project_state.hpp"
#include "core/project/touched_rescan.hpp"

namespace vorin {

// The node of the id when it is a folder outside the trash: `not_found`,
// `invalid` "<id> is not a folder" or "<id> is in the trash" otherwise.
Result<const StoredNode*> store_find_parent_folder(const NodeStore& store, std::string_view id);

// Makes the folder's "_folder.yaml" hold `order` = the ids (a one-line list is
// edited in place, anything else rewritten keeping the other keys; a missing
// file is made from the store and logged). Codex and research folders have
// no folder file: nothing is written. Where the record the written bytes read as is
// known, they are noted in `touched` for the rescan after the change. `staged` (when
// given) is told once the new bytes wait in a temporary file beside the folder file,
// before they are flushed: from then on the folder's other entries are as the change
// leaves them.
Status folder_order_write(ProjectState& state, std::string_view folder_id,
                          const std::vector<std::string>& ids, TouchedFolders* touched = nullptr,
                          const std::function<void()>& staged = {});

// One folder and the order its folder file is to hold.
struct FolderOrderChange {
  std::string_view folder_id;
  const std::vector<std::string>& ids;
};

// A folder file's new bytes, ready to be written, and the record they read as where
// that is known (a folder file made from the store has none).
struct FolderOrderText {
  std::string folder_id;
  std::string folder_path;
  std::string path;
  std::string text;
  std::optional<FolderFile> record;
};

// The bytes that make each folder's folder file hold its order, as folder_order_write
// makes them; none for a folder with no folder file to write or whose file already
// holds them. Only reads: it may run beside other reads of the state.
Result<std::vector<std::optional<FolderOrderText>>> folder_orders_prepare(const ProjectState& state,
                                                                          std::span<const FolderOrderChange> changes);

// Writes the prepared folder files together: flushed at once, then each put in place
// and each folder synced. On a failure `written` (when given) tells how many of the
// folders, from the first, hold their new order (one with nothing to write counts).
// `staged` is told once every new folder file waits in its temporary file.
Status folder_orders_put(ProjectState& state, std::vector<std::optional<FolderOrderText>> prepared,
                         TouchedFolders* touched, std::size_t* written = nullptr,
                         const std::function<void()>& staged = {});

// The ids without `id`, then `id` inserted at min(index, size); none: at the end.
std::vector<std::string> child_list_with(std::vector<std::string> ids, std::string_view id,
                                         std::optional<std::size_t> index);

}  // namespace vorin
