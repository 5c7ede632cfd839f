#pragma once
// The operations that change the binder: reading the tree, creating a folder
// or document, moving a node, retitling it and renaming its file after its
// title. Each holds the project lock for its whole run, checks every refusal
// before it writes, changes files first and the store after, rescans the
// folder at the end (retitling reloads the one node) and then, also after a
// failure, refreshes the Codex index and hands the queued events over.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/binder/binder_records.hpp"
#include "core/documents/meta_patch.hpp"
#include "core/project/open_project.hpp"

namespace vorin {

// What a new node starts from in place of nothing: the front matter its own fields are set over
// and, for a document, the body of its file.
struct NodeStart {
  DocMeta front_matter;
  std::string body;
};

// Asked under the lock once the request passed the binder's own checks, with whether the node is
// a folder and its trimmed title; an error refuses the creation before anything is written.
using NodeStarter = std::function<Result<NodeStart>(ProjectState&, bool folder, std::string_view title)>;

struct NewNode {
  std::string parent;
  NodeKind kind = NodeKind::Doc;
  std::string title;
  std::optional<std::uint32_t> index;
  NodeStarter start;  // none: an empty node
  std::optional<MetaPatch> meta;
};

BinderTree binder_tree(OpenProject& project);

// Under the caller's lock: the new node's id.
Result<std::string> node_create_locked(ProjectState& state, const NewNode& request);
// The creation in the operation frame, with the tree afterwards.
Result<CreatedNode> create_binder_node(OpenProject& project, const NewNode& request);

Result<BinderTree> node_move(OpenProject& project, std::string_view id, std::string_view parent,
                             std::uint32_t index);
Result<BinderTree> node_rename(OpenProject& project, std::string_view id, std::string_view title);
Result<BinderTree> node_rename_file(OpenProject& project, std::string_view id);

}  // namespace vorin
