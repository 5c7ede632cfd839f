#include "core/binder/node_store.hpp"

#include "core/binder/collect_leaf_docs.hpp"

#include <algorithm>

#include "core/project/content_hash.hpp"
#include "platform/unicode/normalization.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {

namespace {

Counts add_counts(Counts a, Counts b) {
  auto sum = [](std::uint32_t x, std::uint32_t y) {
    std::uint64_t s = std::uint64_t{x} + y;
    return s > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(s);
  };
  return {sum(a.words, b.words), sum(a.chars, b.chars)};
}

std::optional<std::string> kept_text(const DocMeta& meta, const char* key) {
  auto it = meta.kept.find(key);
  if (it == meta.kept.end() || !it->second.is_string()) return std::nullopt;
  return it->second.get<std::string>();
}

bool compile_flag(const DocMeta& meta) {
  auto it = meta.kept.find("compile");
  return !(it != meta.kept.end() && it->second.is_boolean() && !it->second.get<bool>());
}

void erase_id(std::vector<std::string>& ids, std::string_view id) {
  ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

}  // namespace

const DocMeta& StoredNode::meta() const {
  if (const auto* f = folder()) return f->file.meta;
  return std::get<DocData>(data).meta;
}

DocMeta& StoredNode::meta() {
  if (auto* f = folder()) return f->file.meta;
  return std::get<DocData>(data).meta;
}

DocRecord doc_record_with_hash(std::string path, DocMeta meta, std::string body) {
  DocRecord record{std::move(path), {}};
  record.data.meta = std::move(meta);
  record.data.hash = content_hash(body);
  record.data.counts = count_text(body);
  record.data.body = std::move(body);
  return record;
}

Result<StoredNode*> store_find_mutable_node(NodeStore& store, std::string_view id) {
  auto it = store.nodes.find(std::string(id));
  if (it == store.nodes.end()) return AppError::not_found(std::string(id));
  return &it->second;
}

Result<const StoredNode*> store_find_node(const NodeStore& store, std::string_view id) {
  auto it = store.nodes.find(std::string(id));
  if (it == store.nodes.end()) return AppError::not_found(std::string(id));
  return &it->second;
}

std::string node_file_name(const StoredNode& node) {
  auto slash = node.path.rfind('/');
  return slash == std::string::npos ? node.path : node.path.substr(slash + 1);
}

std::string node_display_title(const StoredNode& node) {
  const auto& title = node.meta().title;
  if (title && !trim_white_space(*title).empty()) return *title;
  std::string name = node_file_name(node);
  auto cut = [&name](std::string_view suffix) {
    if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      name.resize(name.size() - suffix.size());
      return true;
    }
    return false;
  };
  if (!cut(".md")) cut(".markdown");
  return name;
}

void store_set_children(NodeStore& store, std::string_view id, const std::vector<std::string>& ids) {
  auto it = store.nodes.find(std::string(id));
  if (it == store.nodes.end()) return;
  std::vector<std::string> kept;
  kept.reserve(ids.size());
  for (const auto& child : ids) {
    if (store.nodes.count(child)) kept.push_back(child);
  }
  it->second.children = std::move(kept);
}

void store_set_parent(NodeStore& store, std::string_view id, const std::optional<std::string>& parent) {
  auto it = store.nodes.find(std::string(id));
  if (it != store.nodes.end() && it->second.parent) {
    auto old = store.nodes.find(*it->second.parent);
    if (old != store.nodes.end()) erase_id(old->second.children, id);
  }
  erase_id(store.trash_roots, id);
  if (it != store.nodes.end()) it->second.parent = parent;
  if (!parent) store.trash_roots.emplace_back(id);
}

void store_move_subtree_paths(NodeStore& store, std::string_view id, std::string_view new_path, bool in_trash) {
  auto it = store.nodes.find(std::string(id));
  if (it == store.nodes.end()) return;
  const std::string old_prefix = it->second.path + "/";
  it->second.path = std::string(new_path);
  it->second.in_trash = in_trash;
  // Everything below a folder is reached through its children; the bound keeps a
  // damaged store (a child listed twice, a loop) from running on.
  std::vector<const std::string*> below;
  for (const std::string& child : it->second.children) below.push_back(&child);
  for (std::size_t steps = 0; !below.empty() && steps < store.nodes.size(); ++steps) {
    auto found = store.nodes.find(*below.back());
    below.pop_back();
    if (found == store.nodes.end() || !found->second.path.starts_with(old_prefix)) continue;
    StoredNode& node = found->second;
    node.path = std::string(new_path) + "/" + node.path.substr(old_prefix.size());
    node.in_trash = in_trash;
    for (const std::string& child : node.children) below.push_back(&child);
  }
}

Counts store_node_counts(const NodeStore& store, std::string_view id) {
  auto it = store.nodes.find(std::string(id));
  if (it == store.nodes.end()) return {};
  if (const DocData* doc = it->second.doc()) return doc->counts;
  Counts total;
  for (const auto& child : it->second.children) total = add_counts(total, store_node_counts(store, child));
  return total;
}

Counts store_all_node_counts(const NodeStore& store) { return store_node_counts(store, store.root_id); }

bool store_is_within(const NodeStore& store, std::string_view id, std::string_view ancestor) {
  std::string current(id);
  // A parent chain never revisits a node in a consistent store; the bound keeps
  // a damaged one from looping.
  for (std::size_t steps = 0; steps <= store.nodes.size(); ++steps) {
    if (current == ancestor) return true;
    auto it = store.nodes.find(current);
    if (it == store.nodes.end() || !it->second.parent) return false;
    current = *it->second.parent;
  }
  return false;
}

namespace {

BinderNode binder_node_of(const NodeStore& store, const StoredNode& node,
                          const std::optional<std::string>& inherited_type) {
  const DocMeta& meta = node.meta();
  BinderNode out;
  out.id = node.id;
  out.kind = node.is_folder() ? NodeKind::Folder : NodeKind::Doc;
  out.title = node_display_title(node);
  out.path = to_nfc(node.path);
  out.label = meta.label;
  out.status = meta.status;
  out.trashed_from = meta.trashed_from;
  out.synopsis = meta.synopsis;
  out.keywords = meta.keywords;
  out.meta = meta.meta;
  out.compile = compile_flag(meta);
  if (const DocData* doc = node.doc()) {
    auto own = kept_text(meta, "type");
    out.doc_type = own ? own : inherited_type;
    out.counts = doc->counts;
    return out;
  }
  auto own_default = kept_text(meta, "default_type");
  const std::optional<std::string>& passed = own_default ? own_default : inherited_type;
  out.children.reserve(node.children.size());
  for (const auto& child : node.children) {
    auto found = store.nodes.find(child);
    if (found == store.nodes.end()) continue;
    out.children.push_back(binder_node_of(store, found->second, passed));
    out.counts = add_counts(out.counts, out.children.back().counts);
  }
  return out;
}

}  // namespace

BinderNode store_binder_node(const NodeStore& store, std::string_view id,
                             const std::optional<std::string>& inherited_type) {
  return binder_node_of(store, store.nodes.at(std::string(id)), inherited_type);
}

BinderTree store_binder_tree(const NodeStore& store) {
  BinderTree tree;
  if (store.nodes.count(store.root_id)) tree.manuscript = store_binder_node(store, store.root_id, std::nullopt);
  for (const auto& id : store.trash_roots) {
    if (store.nodes.count(id)) tree.trash.push_back(store_binder_node(store, id, std::nullopt));
  }
  return tree;
}

std::vector<std::string> store_manuscript_doc_ids(const NodeStore& store) {
  std::vector<std::string> ids;
  collect_leaf_docs(store, store.root_id, ids);
  return ids;
}

}  // namespace vorin
