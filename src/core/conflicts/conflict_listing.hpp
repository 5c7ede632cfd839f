#pragma once
// Listing the conflict store as ConflictInfo records.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/conflicts/conflict_info.hpp"
#include "core/conflicts/sidecar.hpp"
#include "base/result.hpp"
#include "core/files/project_files.hpp"

namespace vorin {

// What the listing needs to know of one binder node.
struct ConflictNode {
  std::string id;
  std::string path;  // project-relative
  bool is_folder = false;
  std::string title;  // its display title
};
using ConflictNodes = std::vector<ConflictNode>;

const ConflictNode* conflict_node_by_id(const ConflictNodes& nodes, std::string_view id);
// The id of the node whose path equals `path`.
std::optional<std::string> doc_id_by_path(const ConflictNodes& nodes, std::string_view path);

// The path a sidecar's conflict refers to now: its node's path (for a folder
// its folder file) when the node still exists with the right shape, the
// sidecar's path when its id is unknown there, or the empty path when another
// node stands at that path.
std::string sidecar_target_path(const ConflictNodes& nodes, const Sidecar& sidecar);

// Unread unless the store holds the notice marker of `stored_name`, it is no
// link, reads, and holds the content hash of `sidecar_bytes`.
bool notice_unread(const ProjectFiles& files, const std::set<std::string>& store_names,
                   std::string_view stored_name, std::string_view sidecar_bytes);

// The store's conflicts, oldest first (equal times by id). Fails on an
// unreadable store, sidecar or saved resolution, and on a saved resolution or
// its date that does not read; a sidecar that does not parse is logged and
// its copy left out. Copies without a sidecar are read from their names,
// their time shown at `local_offset_seconds`.
Result<std::vector<ConflictInfo>> load_conflict_state(const ProjectFiles& files, const ConflictNodes& nodes,
                                                      std::int32_t local_offset_seconds);

}  // namespace vorin
