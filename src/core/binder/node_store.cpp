#include "core/binder/node_store.hpp"

#include "core/binder/binder_tree_cache.hpp"
#include "core/binder/collect_leaf_docs.hpp"

#include <algorithm>

#include "core/values/content_hash.hpp"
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

// How many items at the front and at the back of a list stand as they stood in an
// earlier one, `same(at_before, at_now)` telling; the two stretches never overlap.
struct SameEnds {
  std::size_t head = 0;
  std::size_t tail = 0;
};

template <class Same>
SameEnds same_ends(std::size_t before_size, std::size_t now_size, Same same) {
  SameEnds ends;
  const std::size_t shorter = std::min(before_size, now_size);
  while (ends.head < shorter && same(ends.head, ends.head)) ++ends.head;
  while (ends.tail < shorter - ends.head && same(before_size - 1 - ends.tail, now_size - 1 - ends.tail)) ++ends.tail;
  return ends;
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
  StoredNode* node = store.nodes.find_to_change(std::string(id));
  if (!node) return AppError::not_found(std::string(id));
  return node;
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
  StoredNode* node = store.nodes.find_to_change(std::string(id));
  if (!node) return;
  // A node leaves the store only with the whole store, so the ids the folder lists
  // already are there: the new list's stretches the old one shares at either end (all
  // of it but the place where a child comes or goes, most often) are not looked up.
  const std::vector<std::string>& before = node->children;
  const SameEnds ends = same_ends(before.size(), ids.size(),
                                  [&](std::size_t at_before, std::size_t at_now) { return before[at_before] == ids[at_now]; });
  std::vector<std::string> kept;
  kept.reserve(ids.size());
  for (std::size_t k = 0; k < ids.size(); ++k) {
    const bool listed_before = k < ends.head || k >= ids.size() - ends.tail;
    if (listed_before || store.nodes.count(ids[k])) kept.push_back(ids[k]);
  }
  node->children = std::move(kept);
}

void store_set_parent(NodeStore& store, std::string_view id, const std::optional<std::string>& parent) {
  StoredNode* node = store.nodes.find_to_change(std::string(id));
  if (node && node->parent) {
    if (StoredNode* old = store.nodes.find_to_change(*node->parent)) erase_id(old->children, id);
  }
  erase_id(store.trash_roots, id);
  if (node) node->parent = parent;
  if (!parent) store.trash_roots.emplace_back(id);
}

void store_move_subtree_paths(NodeStore& store, std::string_view id, std::string_view new_path, bool in_trash) {
  StoredNode* moved = store.nodes.find_to_change(std::string(id));
  if (!moved) return;
  const std::string old_prefix = moved->path + "/";
  moved->path = std::string(new_path);
  moved->in_trash = in_trash;
  // Everything below a folder is reached through its children; the bound keeps a
  // damaged store (a child listed twice, a loop) from running on.
  std::vector<std::string> below(moved->children.begin(), moved->children.end());
  for (std::size_t steps = 0; !below.empty() && steps < store.nodes.size(); ++steps) {
    const std::string child = std::move(below.back());
    below.pop_back();
    auto found = store.nodes.find(child);
    if (found == store.nodes.end() || !found->second.path.starts_with(old_prefix)) continue;
    StoredNode& node = *store.nodes.find_to_change(child);
    node.path = std::string(new_path) + "/" + node.path.substr(old_prefix.size());
    node.in_trash = in_trash;
    below.insert(below.end(), node.children.begin(), node.children.end());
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

bool store_is_in_binder(const NodeStore& store, std::string_view id) {
  std::string current(id);
  for (std::size_t steps = 0; steps <= store.nodes.size(); ++steps) {
    if (current == store.root_id) return true;
    auto it = store.nodes.find(current);
    if (it == store.nodes.end()) return false;
    if (!it->second.parent) {
      return std::find(store.trash_roots.begin(), store.trash_roots.end(), current) != store.trash_roots.end();
    }
    auto parent = store.nodes.find(*it->second.parent);
    if (parent == store.nodes.end()) return false;
    const auto& siblings = parent->second.children;
    if (std::find(siblings.begin(), siblings.end(), current) == siblings.end()) return false;
    current = parent->first;
  }
  return false;
}

namespace {

// The node's own fields, without its children.
BinderNode binder_node_fields(const StoredNode& node, const std::optional<std::string>& inherited_type) {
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
  }
  return out;
}

bool holds_for(const BinderTreeCache::Entry& entry, const std::optional<std::string>& inherited_type,
               const std::string& holder) {
  return entry.holder == holder && entry.inherited_type == inherited_type;
}

// The kept renderings of a folder's children ids[from, to) that still hold (null for
// the others), all looked up before any is used and the nodes they point to fetched
// ahead: the look-ups of a big folder then overlap in memory instead of each waiting
// behind the reference count taken on the one before.
std::vector<const BinderTreeCache::Entry*> kept_children(const BinderTreeCache& cache, const StoredNode& folder,
                                                         std::size_t from, std::size_t to,
                                                         const std::optional<std::string>& passed) {
  std::vector<const BinderTreeCache::Entry*> kept(to - from, nullptr);
  for (std::size_t i = from; i < to; ++i) {
    auto found = cache.entries.find(folder.children[i]);
    if (found == cache.entries.end() || !holds_for(found->second, passed, folder.id)) continue;
    kept[i - from] = &found->second;
    const BinderNode* rendered = found->second.node.get();
    __builtin_prefetch(rendered);
    __builtin_prefetch(&rendered->counts);
  }
  return kept;
}

// The folder's rendering forgotten for the noted changes, when it was made in the
// same place and passed its children the same type; null otherwise.
const BinderNode* earlier_folder(const BinderTreeCache& cache, const std::string& id,
                                 const std::optional<std::string>& inherited_type, const std::string& holder,
                                 const std::optional<std::string>& passed) {
  auto found = cache.earlier.find(id);
  if (found == cache.earlier.end()) return nullptr;
  const BinderTreeCache::Entry& entry = found->second;
  return holds_for(entry, inherited_type, holder) && entry.passed == passed ? entry.node.get() : nullptr;
}

// How many children at the front and at the back of the earlier rendering stand
// for the same ids as the folder's children now, none of them forgotten: those
// renderings still hold as they are.
SameEnds same_rendered_ends(const BinderTreeCache& cache, const SharedList<BinderNode>& before,
                            const std::vector<std::string>& ids) {
  return same_ends(before.size(), ids.size(), [&](std::size_t at_before, std::size_t at_now) {
    return before[at_before].id == ids[at_now] && !cache.forgotten.contains(ids[at_now]);
  });
}

// The counts of the earlier rendering's children at its two ends: its total less
// those between, unless the total was capped (then summed child by child).
Counts counts_at_ends(const SharedList<BinderNode>& before, Counts total, SameEnds ends) {
  Counts sum;
  if (total.words < UINT32_MAX && total.chars < UINT32_MAX) {
    sum = total;
    for (std::size_t i = ends.head; i < before.size() - ends.tail; ++i) {
      sum.words -= before[i].counts.words;
      sum.chars -= before[i].counts.chars;
    }
    return sum;
  }
  for (std::size_t i = 0; i < ends.head; ++i) sum = add_counts(sum, before[i].counts);
  for (std::size_t i = before.size() - ends.tail; i < before.size(); ++i) sum = add_counts(sum, before[i].counts);
  return sum;
}

// The rendering of the node under `holder`, taken from the cache while it holds
// and made (and kept) otherwise; null when the store lacks the node.
std::shared_ptr<const BinderNode> rendered_node(const NodeStore& store, BinderTreeCache& cache, const std::string& id,
                                                const std::optional<std::string>& inherited_type,
                                                const std::string& holder) {
  if (auto kept = cache.entries.find(id); kept != cache.entries.end()) {
    if (holds_for(kept->second, inherited_type, holder)) return kept->second.node;
  }
  auto found = store.nodes.find(id);
  if (found == store.nodes.end()) return nullptr;
  const StoredNode& node = found->second;
  BinderNode out = binder_node_fields(node, inherited_type);
  std::optional<std::string> passed;
  if (node.is_folder()) {
    auto own_default = kept_text(node.meta(), "default_type");
    passed = own_default ? own_default : inherited_type;
    const std::vector<std::string>& ids = node.children;
    // A folder made again keeps its earlier children at both ends where they still
    // hold, and renders only those between.
    const BinderNode* before = earlier_folder(cache, node.id, inherited_type, holder, passed);
    const SameEnds ends = before ? same_rendered_ends(cache, before->children, ids) : SameEnds{};
    if (before && ends.head + ends.tail > 0) out.counts = counts_at_ends(before->children, before->counts, ends);
    out.children.reserve(ids.size());
    for (std::size_t i = 0; i < ends.head; ++i) out.children.push_back(before->children.shared(i));
    const std::size_t from = ends.head;
    const std::size_t to = ids.size() - ends.tail;
    const std::vector<const BinderTreeCache::Entry*> kept = kept_children(cache, node, from, to, passed);
    for (std::size_t i = from; i < to; ++i) {
      // Checked again: a rendering made since (of a node listed twice) may have taken the entry.
      const BinderTreeCache::Entry* entry = kept[i - from];
      auto rendered = entry && holds_for(*entry, passed, node.id)
                          ? entry->node
                          : rendered_node(store, cache, ids[i], passed, node.id);
      if (!rendered) continue;
      out.counts = add_counts(out.counts, rendered->counts);
      out.children.push_back(std::move(rendered));
    }
    for (std::size_t i = 0; i < ends.tail; ++i) {
      out.children.push_back(before->children.shared(before->children.size() - ends.tail + i));
    }
  }
  auto made = std::make_shared<const BinderNode>(std::move(out));
  cache.entries.insert_or_assign(node.id, BinderTreeCache::Entry{made, inherited_type, holder, std::move(passed)});
  return made;
}

void forget_entry_and_holders(BinderTreeCache& cache, const std::string& id) {
  std::string current = id;
  for (;;) {
    auto kept = cache.entries.find(current);
    if (kept == cache.entries.end()) return;
    std::string holder = kept->second.holder;
    cache.forgotten.insert(current);
    if (kept->second.node->kind == NodeKind::Folder) cache.earlier.try_emplace(current, std::move(kept->second));
    cache.entries.erase(kept);
    if (holder.empty()) return;
    current = std::move(holder);
  }
}

// Forgets the renderings the noted changes touched: each changed node and
// every rendering around it, found both through the cache (where it was
// rendered) and through the store (where it is now). The forgotten folders are
// kept aside for the rendering that follows.
void forget_changed(const NodeStore& store, BinderTreeCache& cache) {
  for (const std::string& id : cache.changed) {
    forget_entry_and_holders(cache, id);
    auto node = store.nodes.find(id);
    for (std::size_t steps = 0; node != store.nodes.end() && node->second.parent && steps <= store.nodes.size(); ++steps) {
      forget_entry_and_holders(cache, *node->second.parent);
      node = store.nodes.find(*node->second.parent);
    }
  }
  cache.changed.clear();
}

}  // namespace

BinderNode store_binder_node(const NodeStore& store, std::string_view id,
                             const std::optional<std::string>& inherited_type) {
  BinderTreeCache once;
  return *rendered_node(store, once, store.nodes.at(std::string(id)).id, inherited_type, "");
}

BinderTree store_binder_tree(const NodeStore& store) {
  BinderTreeCache& cache = store.nodes.kept_tree_cache();
  forget_changed(store, cache);
  BinderTree tree;
  const std::string top;
  if (auto root = rendered_node(store, cache, store.root_id, std::nullopt, top)) tree.manuscript = *root;
  tree.trash.reserve(store.trash_roots.size());
  for (const auto& id : store.trash_roots) tree.trash.push_back(rendered_node(store, cache, id, std::nullopt, top));
  cache.earlier.clear();
  cache.forgotten.clear();
  return tree;
}

namespace {

// Whether the two nodes render alike: every field the rendering reads (a body
// is read only through its counts).
bool renders_alike(const StoredNode& a, const StoredNode& b) {
  if (a.path != b.path || a.parent != b.parent || a.children != b.children || a.in_trash != b.in_trash ||
      a.data.index() != b.data.index() || !(a.meta() == b.meta())) {
    return false;
  }
  const DocData* doc = a.doc();
  return !doc || doc->counts == b.doc()->counts;
}

}  // namespace

void store_carry_kept_tree(NodeStore& now, const NodeStore& before) {
  const BinderTreeCache* kept = before.nodes.tree_cache();
  if (!kept || kept->entries.empty()) return;
  BinderTreeCache& cache = now.nodes.kept_tree_cache();
  cache = *kept;
  forget_changed(before, cache);
  cache.earlier.clear();
  cache.forgotten.clear();
  for (const auto& [id, node] : now.nodes) {
    auto old = before.nodes.find(id);
    if (old == before.nodes.end() || !renders_alike(node, old->second)) cache.note_changed(id);
  }
  for (const auto& [id, node] : before.nodes) {
    if (!now.nodes.contains(id)) cache.note_changed(id);
  }
}

std::vector<std::string> store_manuscript_doc_ids(const NodeStore& store) {
  std::vector<std::string> ids;
  collect_leaf_docs(store, store.root_id, ids);
  return ids;
}

}  // namespace vorin
