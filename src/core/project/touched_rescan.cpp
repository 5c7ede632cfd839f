#include "core/project/touched_rescan.hpp"

#include <algorithm>
#include <iterator>
#include <unordered_map>

#include "base/utf8.hpp"
#include "core/binder/child_order.hpp"
#include "core/binder/file_names.hpp"
#include "core/binder/walk_filter.hpp"
#include "core/project/project_hooks.hpp"
#include "core/files/sort_names.hpp"
#include "core/parallel/parallel_for.hpp"
#include "core/values/object_id.hpp"
#include "core/project/project_rescan.hpp"
#include "core/project/reconcile.hpp"
#include "platform/unicode/case_mapping.hpp"

namespace vorin {

namespace {

using Clock = std::chrono::system_clock;

std::size_t children_of(const NodeStore& store, const std::string& id) {
  auto found = store.nodes.find(id);
  return found == store.nodes.end() ? 0 : found->second.children.size();
}

bool in_manuscript(std::string_view path) { return path == "manuscript" || path.starts_with("manuscript/"); }

std::string_view last_component(std::string_view path) {
  auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The path is "folder/name" (the name alone in the project folder itself).
bool is_listed_path(std::string_view path, std::string_view folder, std::string_view name) {
  if (folder.empty()) return path == name;
  return path.size() == folder.size() + 1 + name.size() && path.starts_with(folder) && path[folder.size()] == '/' &&
         path.ends_with(name);
}

// The memo's metadata (with the id the file claims) is the store's once the store's id
// stands in for the claimed one.
bool is_meta_with_id(const DocMeta& claimed, const std::string& id, const DocMeta& held) {
  if (claimed.id == id) return claimed == held;
  DocMeta meta = claimed;
  meta.id = id;
  return meta == held;
}

// What the touched folders gave, put in place only once every folder was accounted for.
struct Update {
  std::vector<std::pair<std::string, FolderData>> folders;              // by id
  std::vector<std::pair<std::string, std::vector<std::string>>> orders;  // children by folder id
  std::vector<std::pair<std::string, DocData>> documents;               // by id
  std::vector<std::string> trash_items;                                 // in listing order
  std::unordered_map<std::string, std::optional<MemoDocument>> memo_documents;  // none: forget
  std::unordered_map<std::string, std::optional<MemoFolderFile>> memo_folder_files;
  std::vector<std::pair<std::string, std::vector<MemoCheckedEntry>>> checked_entries;  // by folder path
};

// The store's nodes of those ids by the names of their files, in the order of the
// names' bytes; none when an id has no node.
using NodesByName = std::vector<std::pair<std::string_view, const StoredNode*>>;

std::optional<NodesByName> nodes_by_name(const NodeStore& store, const std::vector<std::string>& ids) {
  NodesByName by_name(ids.size());
  // Each look-up waits on memory far from the last: a big folder's are spread over
  // several threads.
  constexpr std::size_t kLookUpsAtOnce = 256;
  constexpr std::size_t kLookUpThreads = 4;
  const std::size_t runs = (ids.size() + kLookUpsAtOnce - 1) / kLookUpsAtOnce;
  std::vector<char> missing(runs, 0);
  parallel_for(runs, std::min(runs, kLookUpThreads), [&](std::size_t run) {
    const std::size_t end = std::min(ids.size(), (run + 1) * kLookUpsAtOnce);
    for (std::size_t k = run * kLookUpsAtOnce; k < end; ++k) {
      auto found = store.nodes.find(ids[k]);
      if (found == store.nodes.end()) {
        missing[run] = 1;
        return;
      }
      by_name[k] = {last_component(found->second.path), &found->second};
    }
  });
  if (std::find(missing.begin(), missing.end(), 1) != missing.end()) return std::nullopt;
  sort_by_name_bytes(by_name, [](const auto& named) { return named.first; });
  return by_name;
}

// The one binder node each entry of the folder stands for, by path among the store's
// nodes there; false when an entry has no such node (or has one of the other kind),
// or when a node has no entry. The entries are listed in the order of their names'
// bytes, and the nodes come in that order too: the two must walk in step.
bool match_entries(const ProjectFiles& files, std::string_view folder, const std::vector<FsEntry>& entries,
                   const NodesByName& by_name, std::vector<std::pair<const FsEntry*, const StoredNode*>>& matched) {
  matched.reserve(by_name.size());
  std::size_t next = 0;
  for (const FsEntry& entry : entries) {
    if (is_skipped_entry(files, folder, entry)) continue;
    if (next == by_name.size() || by_name[next].first != entry.name) return false;
    // Each node's path is checked to be the folder's path and that name.
    const StoredNode* node = by_name[next++].second;
    if (node->is_folder() != entry.is_dir || !is_listed_path(node->path, folder, entry.name)) return false;
    matched.emplace_back(&entry, node);
  }
  return next == by_name.size();
}

// What checking a document gave: whether its record holds, and the stamp that
// vouches for that record where there is one (a file read too soon after its last
// change, or just written, has none).
struct DocumentCheck {
  bool held = false;
  std::optional<FileStamp> vouching_stamp;
};

// The document's record as a full pass takes it: from the memo while its stamp holds,
// else read again; not held when the file does not read or claims another id.
DocumentCheck check_document(const ProjectState& state, const TouchedFolders& touched, const FsEntry& entry,
                             const StoredNode& node, Update& update) {
  const DocData* now = node.doc();
  if (!now) return {};
  if (auto wrote = touched.written.find(node.path); wrote != touched.written.end()) {
    // Just written, so too fresh for the memo: the read must give the bytes written,
    // whose parse is the record in the store.
    auto read = project_files_read_regular(state.files, node.path, kDocumentReadCap);
    if (!read.ok() || read.value() != wrote->second) return {};
    if (now->meta.id != node.id || !is_safe_id(node.id) || !is_valid_utf8(now->body)) return {};
    update.memo_documents[node.path] = std::nullopt;
    return {true, std::nullopt};
  }
  if (entry.stamp) {
    auto kept = state.rescan_memo.documents.find(node.path);
    if (kept != state.rescan_memo.documents.end() && kept->second.stamp == *entry.stamp &&
        kept->second.hash == now->hash && kept->second.counts == now->counts &&
        is_meta_with_id(kept->second.meta, node.id, now->meta)) {
      return {true, *entry.stamp};
    }
  }
  auto read = rescan_read_document(state.files, node.path);
  if (!read.ok()) return {};
  RescanDocumentRead& got = read.value();
  if (!got.doc.meta.id || *got.doc.meta.id != node.id || !is_safe_id(node.id)) return {};
  DocumentCheck checked{true, std::nullopt};
  if (got.vouched && got.stamp) {
    checked.vouching_stamp = *got.stamp;
    update.memo_documents[node.path] =
        MemoDocument{*got.stamp, got.doc.meta, got.doc.hash, got.doc.counts, got.has_id_line};
  } else {
    update.memo_documents[node.path] = std::nullopt;
  }
  update.documents.emplace_back(node.id, std::move(got.doc));
  return checked;
}

// The folder's record from its folder file, which must claim the folder's id.
bool check_folder_file(const ProjectState& state, const TouchedFolders& touched, const StoredNode& folder,
                       const std::vector<FsEntry>& entries, Update& update) {
  auto listed = std::find_if(entries.begin(), entries.end(),
                             [](const FsEntry& entry) { return entry.name == kFolderFileName; });
  if (listed == entries.end() || !listed->is_file) return false;
  std::optional<FolderFile> file;
  if (auto wrote = touched.written_folder_files.find(folder.path); wrote != touched.written_folder_files.end()) {
    // Just written, so too fresh for the memo: the read must give the bytes written,
    // whose record the change handed over.
    auto read = project_files_read_regular(state.files, join_rel_path(folder.path, kFolderFileName));
    if (read.ok() && read.value() == wrote->second.bytes) {
      file = wrote->second.file;
      update.memo_folder_files[folder.path] = std::nullopt;
    }
  }
  if (!file && listed->stamp) {
    auto kept = state.rescan_memo.folder_files.find(folder.path);
    if (kept != state.rescan_memo.folder_files.end() && kept->second.stamp == *listed->stamp) {
      file = kept->second.file;
    }
  }
  if (!file) {
    const auto read_start = Clock::now();
    auto read = project_files_read_regular_stamped(state.files, join_rel_path(folder.path, kFolderFileName));
    if (!read.ok()) return false;
    auto parsed = read_folder_file(read.value().bytes);
    if (!parsed.ok()) return false;
    file = parsed.value();
    const auto& stamp = read.value().stamp;
    if (stamp && stamp_vouches_for_read(*stamp, read_start)) {
      update.memo_folder_files[folder.path] = MemoFolderFile{*stamp, std::move(read.value().bytes), *file};
    } else {
      update.memo_folder_files[folder.path] = std::nullopt;
    }
  }
  if (!file->meta.id || *file->meta.id != folder.id || !is_safe_id(folder.id)) return false;
  update.folders.emplace_back(folder.id, FolderData{std::move(*file), false});
  return true;
}

bool check_folder(const ProjectState& state, const TouchedFolders& touched, const std::string& id, Update& update) {
  auto found = state.store.nodes.find(id);
  if (found == state.store.nodes.end()) return false;
  const StoredNode& folder = found->second;
  if (!folder.is_folder() || folder.in_trash || !in_manuscript(folder.path)) return false;
  // The listing waits on the disk; meanwhile the store's side is made ready.
  std::optional<Result<std::vector<FsEntry>>> entries;
  std::optional<NodesByName> by_name;
  if (touched.listings && touched.listings->holds(folder.path)) {
    // The folder is being listed on a pool thread since the change wrote its last
    // entry there: the nodes are looked up before the listing is taken.
    by_name = nodes_by_name(state.store, folder.children);
    if (auto listed = touched.listings->take(state.files, folder.path)) {
      entries = std::move(*listed);
    } else {
      entries = project_files_list_dir(state.files, folder.path);
    }
  } else {
    parallel_for(2, folder.children.size() >= kChildrenWorthAThread ? 2 : 1, [&](std::size_t k) {
      if (k == 0) {
        entries = project_files_list_dir(state.files, folder.path);
      } else {
        by_name = nodes_by_name(state.store, folder.children);
      }
    });
  }
  if (!entries->ok() || !by_name) return false;
  if (!check_folder_file(state, touched, folder, entries->value(), update)) return false;
  std::vector<std::pair<const FsEntry*, const StoredNode*>> matched;
  if (!match_entries(state.files, folder.path, entries->value(), *by_name, matched)) return false;
  // What the last narrow pass here found, sorted by name as the entries are.
  static const std::vector<MemoCheckedEntry> kNoneChecked;
  auto kept = state.rescan_memo.checked_entries.find(folder.path);
  const std::vector<MemoCheckedEntry>& before = kept == state.rescan_memo.checked_entries.end() ? kNoneChecked : kept->second;
  auto earlier = before.begin();
  std::vector<MemoCheckedEntry> checked;
  checked.reserve(matched.size());
  std::vector<ChildOrderKey> keys;
  keys.reserve(matched.size());
  for (const auto& [entry, node] : matched) {
    keys.push_back({node->id, last_component(node->path)});
    if (node->is_folder()) continue;
    while (earlier != before.end() && earlier->name < entry->name) ++earlier;
    if (entry->stamp && earlier != before.end() && earlier->name == entry->name && earlier->stamp == *entry->stamp &&
        earlier->id == node->id && !touched.written.contains(node->path)) {
      // Unchanged since that pass checked it, and the store changes a document's
      // record only with its file: the record still holds.
      checked.push_back(*earlier);
      continue;
    }
    const DocumentCheck check = check_document(state, touched, *entry, *node, update);
    if (!check.held) return false;
    if (check.vouching_stamp) checked.push_back({entry->name, node->id, *check.vouching_stamp});
  }
  update.checked_entries.emplace_back(folder.path, std::move(checked));
  const std::vector<std::string>& order = update.folders.back().second.file.order;
  if (order == folder.children) {
    // The children are those matched, each once: the folder file lists them all in this order.
    update.orders.emplace_back(id, order);
    return true;
  }
  std::vector<std::string> children;
  children.reserve(matched.size());
  for (std::size_t k : binder_child_order(keys, order)) {
    children.push_back(matched[k].second->id);
  }
  update.orders.emplace_back(id, std::move(children));
  return true;
}

bool check_trash(const ProjectState& state, const TouchedFolders& touched, Update& update) {
  auto entries = project_files_list_dir(state.files, "trash");
  if (!entries.ok()) return false;
  const std::optional<NodesByName> by_name = nodes_by_name(state.store, state.store.trash_roots);
  std::vector<std::pair<const FsEntry*, const StoredNode*>> matched;
  if (!by_name || !match_entries(state.files, "trash", entries.value(), *by_name, matched)) return false;
  for (const auto& [entry, node] : matched) {
    if (!node->in_trash || node->parent) return false;
    if (!node->is_folder() && !check_document(state, touched, *entry, *node, update).held) return false;
    update.trash_items.push_back(node->id);
  }
  return true;
}

// The documents of a codex kind folder as the full pass walks it: every folder below
// it taken in at its place in the listing, every document parented to the kind.
bool list_codex_documents(const ProjectFiles& files, const std::string& folder,
                          std::vector<std::pair<std::string, FsEntry>>& documents) {
  auto entries = project_files_list_dir(files, folder);
  if (!entries.ok()) return false;
  for (FsEntry& entry : entries.value()) {
    std::string path = join_rel_path(folder, entry.name);
    if (entry.is_dir && !is_skipped_name(entry.name, true)) {
      if (!list_codex_documents(files, path, documents)) return false;
      continue;
    }
    if (is_skipped_entry(files, folder, entry)) continue;
    documents.emplace_back(std::move(path), std::move(entry));
  }
  return true;
}

// A codex kind's node: its documents matched one for one with the kind's children,
// each checked, and the children (and the order its made-up folder file holds)
// by name, as the full pass settles a folder without an order.
bool check_codex_kind(const ProjectState& state, const TouchedFolders& touched, const std::string& tag,
                      Update& update) {
  auto found = state.store.nodes.find(tag);
  if (found == state.store.nodes.end()) return false;
  const StoredNode& kind = found->second;
  const FolderData* folder = kind.folder();
  if (folder == nullptr || !folder->made_up || kind.in_trash || kind.parent) return false;
  std::vector<std::pair<std::string, FsEntry>> documents;
  auto stat = project_files_stat(state.files, kind.path);
  if (!stat.ok()) return false;
  if (stat.value() && stat.value()->is_dir && !list_codex_documents(state.files, kind.path, documents)) return false;
  if (documents.size() != kind.children.size()) return false;
  std::unordered_map<std::string_view, const StoredNode*> by_path;
  by_path.reserve(kind.children.size());
  for (const std::string& id : kind.children) {
    auto child = state.store.nodes.find(id);
    if (child == state.store.nodes.end() || child->second.is_folder() || child->second.in_trash) return false;
    by_path.emplace(child->second.path, &child->second);
  }
  if (by_path.size() != documents.size()) return false;
  std::vector<ChildOrderKey> keys;
  std::vector<const StoredNode*> matched;
  keys.reserve(documents.size());
  matched.reserve(documents.size());
  for (const auto& [path, entry] : documents) {
    auto node = by_path.find(path);
    if (node == by_path.end() || !check_document(state, touched, entry, *node->second, update).held) return false;
    matched.push_back(node->second);
    keys.push_back({node->second->id, last_component(node->second->path)});
  }
  std::vector<std::string> children;
  children.reserve(matched.size());
  for (std::size_t k : binder_child_order(keys, {})) children.push_back(matched[k]->id);
  FolderData settled = *folder;
  settled.file.order = children;
  update.folders.emplace_back(tag, std::move(settled));
  update.orders.emplace_back(tag, std::move(children));
  return true;
}

// What one update adds to another, in the order the two were found.
void append_update(Update& into, Update&& from) {
  auto append = [](auto& to, auto& more) { std::move(more.begin(), more.end(), std::back_inserter(to)); };
  append(into.folders, from.folders);
  append(into.orders, from.orders);
  append(into.documents, from.documents);
  append(into.trash_items, from.trash_items);
  append(into.checked_entries, from.checked_entries);
  for (auto& [path, kept] : from.memo_documents) into.memo_documents.insert_or_assign(path, std::move(kept));
  for (auto& [path, kept] : from.memo_folder_files) into.memo_folder_files.insert_or_assign(path, std::move(kept));
}

// The touched folders are checked side by side (a move touches two, each listed and
// stated in full): each check lists and reads only its own folder and reads the state
// without changing it, and what it finds goes to an update of its own.
bool check_folders(const ProjectState& state, const TouchedFolders& touched, Update& update) {
  const std::size_t count = touched.folder_ids.size();
  std::size_t big = 0;
  for (const std::string& id : touched.folder_ids) big += children_of(state.store, id) >= kChildrenWorthAThread ? 1 : 0;
  std::vector<Update> found(count);
  std::vector<char> held(count, 0);
  parallel_for(count, big > 0 ? count : 1, [&](std::size_t k) {
    held[k] = check_folder(state, touched, touched.folder_ids[k], found[k]) ? 1 : 0;
  });
  if (std::find(held.begin(), held.end(), 0) != held.end()) return false;
  for (Update& each : found) append_update(update, std::move(each));
  return true;
}

bool try_touched_rescan(ProjectState& state, const TouchedFolders& touched) {
  if (state.rescan_pending) return false;
  Update update;
  if (!check_folders(state, touched, update)) return false;
  for (const std::string& tag : touched.codex_kinds) {
    if (!check_codex_kind(state, touched, tag, update)) return false;
  }
  if (touched.trash && !check_trash(state, touched, update)) return false;

  NodeStore& store = state.store;
  for (auto& [id, data] : update.folders) store.nodes.at_to_change(id).data = std::move(data);
  for (auto& [id, children] : update.orders) store.nodes.at_to_change(id).children = std::move(children);
  // A document that changed place has a new path, which no memo entry vouches for:
  // it was read again, so the documents read again are all whose mentions may differ.
  for (auto& [id, doc] : update.documents) {
    store.nodes.at_to_change(id).data = std::move(doc);
    project_note_changed_doc(state, id);
  }
  if (touched.trash) {
    // The top of the trash by title in full lower case, ties in listing order.
    struct TrashKey {
      std::string folded;
      std::string id;
    };
    std::vector<TrashKey> keys;
    keys.reserve(update.trash_items.size());
    for (std::string& id : update.trash_items) {
      keys.push_back({to_lower_full(node_display_title(store.nodes.at(id))), std::move(id)});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const TrashKey& a, const TrashKey& b) { return a.folded < b.folded; });
    store.trash_roots.clear();
    for (TrashKey& key : keys) store.trash_roots.push_back(std::move(key.id));
  }
  for (auto& [path, kept] : update.memo_documents) {
    if (kept) {
      state.rescan_memo.documents.insert_or_assign(path, std::move(*kept));
    } else {
      state.rescan_memo.documents.erase(path);
    }
  }
  for (auto& [path, kept] : update.memo_folder_files) {
    if (kept) {
      state.rescan_memo.folder_files.insert_or_assign(path, std::move(*kept));
    } else {
      state.rescan_memo.folder_files.erase(path);
    }
  }
  for (auto& [path, checked] : update.checked_entries) {
    state.rescan_memo.checked_entries.insert_or_assign(path, std::move(checked));
  }
  ++state.tree_generation;
  return true;
}

}  // namespace

void project_rescan_touched(ProjectState& state, const TouchedFolders& touched) {
  if (!try_touched_rescan(state, touched)) (void)project_rescan(state);
}

}  // namespace vorin
