#pragma once
// The binder as the front end receives it: BinderNode (one folder or document
// with its subtree), BinderTree (manuscript and trash) and CreatedNode. Copies of
// a tree share their subtrees (SharedList), so a tree costs little to copy.

#include <optional>
#include <string>
#include <vector>

#include "core/documents/body_counts.hpp"
#include "core/values/plain_value.hpp"
#include "base/json_form.hpp"
#include "base/shared_list.hpp"

namespace vorin {

enum class NodeKind { Folder, Doc };

constexpr auto json_form(JsonFormOf<NodeKind>) { return json_enum<NodeKind>("folder", "doc"); }

struct BinderNode {
  std::string id;
  NodeKind kind = NodeKind::Doc;
  std::string title;
  std::string path;
  std::optional<std::string> label;
  std::optional<std::string> status;
  std::optional<std::string> trashed_from;
  Counts counts;
  std::optional<std::string> synopsis;
  std::vector<std::string> keywords;
  PlainMap meta;
  std::optional<std::string> doc_type;
  bool compile = true;
  SharedList<BinderNode> children;

  bool operator==(const BinderNode&) const = default;
};

constexpr auto json_form(JsonFormOf<BinderNode>) {
  return json_record("BinderNode", json_field("id", &BinderNode::id), json_field("kind", &BinderNode::kind),
                     json_field("title", &BinderNode::title), json_field("path", &BinderNode::path),
                     json_field("label", &BinderNode::label), json_field("status", &BinderNode::status),
                     json_field("trashed_from", &BinderNode::trashed_from),
                     json_field("counts", &BinderNode::counts), json_field("synopsis", &BinderNode::synopsis),
                     json_field("keywords", &BinderNode::keywords), json_field("meta", &BinderNode::meta),
                     json_field("doc_type", &BinderNode::doc_type), json_field("compile", &BinderNode::compile),
                     json_field("children", &BinderNode::children));
}

struct BinderTree {
  BinderNode manuscript;
  SharedList<BinderNode> trash;
  bool operator==(const BinderTree&) const = default;
};

constexpr auto json_form(JsonFormOf<BinderTree>) {
  return json_record("BinderTree", json_field("manuscript", &BinderTree::manuscript),
                     json_field("trash", &BinderTree::trash));
}

struct CreatedNode {
  std::string id;
  BinderTree tree;
  bool operator==(const CreatedNode&) const = default;
};

constexpr auto json_form(JsonFormOf<CreatedNode>) {
  return json_record("CreatedNode", json_field("id", &CreatedNode::id), json_field("tree", &CreatedNode::tree));
}

// The node of that id within the tree, depth first in pre-order; none when absent.
const BinderNode* find_node_by_id(const BinderNode& tree, std::string_view id);

// For each node, in order: (is a folder, id).
std::vector<std::pair<bool, std::string>> binder_child_refs(const SharedList<BinderNode>& nodes);

}  // namespace vorin
