#pragma once
// Folder files and parents as the binder operations use them. Under the
// project lock.

#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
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
// known, they are noted in `touched` for the rescan after the change.
Status folder_order_write(ProjectState& state, std::string_view folder_id,
                          const std::vector<std::string>& ids, TouchedFolders* touched = nullptr);

// The ids without `id`, then `id` inserted at min(index, size); none: at the end.
std::vector<std::string> child_list_with(std::vector<std::string> ids, std::string_view id,
                                         std::optional<std::size_t> index);

}  // namespace vorin
