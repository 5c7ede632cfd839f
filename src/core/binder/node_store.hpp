#pragma once
// NodeStore: the binder of the open project in memory. Every folder and
// document of the manuscript, the trash, the Codex kinds and the research
// folder, by id, with its project-relative path, parent, ordered children,
// metadata and (documents) body, content hash and counts. Changed only under
// the project lock, and only through StoredNodes' changing calls (which keep
// the rendered tree honest); rendered as BinderNode and BinderTree copies.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "base/result.hpp"
#include "core/binder/binder_records.hpp"
#include "core/documents/body_counts.hpp"
#include "core/documents/doc_meta.hpp"
#include "core/binder/folder_file.hpp"
#include "core/binder/stored_node.hpp"
#include "core/binder/stored_nodes.hpp"

namespace vorin {

struct NodeStore {
  std::string root_id;                   // the manuscript folder
  std::vector<std::string> trash_roots;  // top level of the trash, in display order
  StoredNodes nodes;

  bool operator==(const NodeStore&) const = default;
};

// A freshly read document before it enters the store.
struct DocRecord {
  std::string path;
  DocData data;
};

// The hash and counts of the body.
DocRecord doc_record_with_hash(std::string path, DocMeta meta, std::string body);

// `not_found` carrying the id when the store lacks it.
Result<StoredNode*> store_find_mutable_node(NodeStore& store, std::string_view id);
Result<const StoredNode*> store_find_node(const NodeStore& store, std::string_view id);

// The metadata title when set and not blank, else the file name without a
// final ".md" (or else ".markdown").
std::string node_display_title(const StoredNode& node);
// The text after the last "/" of the path, or the whole path.
std::string node_file_name(const StoredNode& node);

// Replaces the node's children with those of the ids that exist in the store.
void store_set_children(NodeStore& store, std::string_view id, const std::vector<std::string>& ids);
// Detaches the node from its parent and the trash roots and sets the new
// parent; no parent appends it to the trash roots. The caller lists the id in
// the new parent's children.
void store_set_parent(NodeStore& store, std::string_view id, const std::optional<std::string>& parent);
// Rewrites the path of the node and of everything below it (its children, theirs
// and so on), and sets their in-trash flag.
void store_move_subtree_paths(NodeStore& store, std::string_view id, std::string_view new_path, bool in_trash);

Counts store_node_counts(const NodeStore& store, std::string_view id);
Counts store_all_node_counts(const NodeStore& store);
bool store_is_within(const NodeStore& store, std::string_view id, std::string_view ancestor);
// Whether the tree holds the node: its parent chain, each listing the node
// below, reaches the manuscript folder or the top of the trash.
bool store_is_in_binder(const NodeStore& store, std::string_view id);

// The node with all its descendants; the id must exist.
BinderNode store_binder_node(const NodeStore& store, std::string_view id,
                             const std::optional<std::string>& inherited_type);
// The whole tree. The store keeps what it rendered, and builds again only the
// nodes changed since and the folders around them; the rest is shared with the
// trees it answered before. Called under the lock that guards the store.
BinderTree store_binder_tree(const NodeStore& store);
// Gives `now` (a fresh pass over the project that `before` was read from) the
// tree `before` keeps, with every node whose rendering may differ noted, so that
// a full pass too builds again only what changed.
void store_carry_kept_tree(NodeStore& now, const NodeStore& before);

// The ids of the manuscript's documents in binder order.
std::vector<std::string> store_manuscript_doc_ids(const NodeStore& store);

}  // namespace vorin
