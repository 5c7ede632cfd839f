#include "mcp/project_view_loader.hpp"

#include <algorithm>
#include <limits>
#include <map>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "core/binder/child_order.hpp"
#include "core/binder/file_names.hpp"
#include "core/binder/folder_file.hpp"
#include "core/binder/walk_filter.hpp"
#include "core/codex/codex_entry_order.hpp"
#include "core/codex/codex_entry_reader.hpp"
#include "core/binder/codex_kind_folder.hpp"
#include "core/codex/codex_kind_list.hpp"
#include "core/parallel/parallel_for.hpp"
#include "core/parallel/parallel_sort.hpp"
#include "core/plot/plot_reading.hpp"
#include "core/project/project_file.hpp"
#include "core/files/read_within_cap.hpp"
#include "mcp/view_document.hpp"
#include "platform/unicode/case_mapping.hpp"
#include "base/utf8.hpp"

namespace vorin::mcp {
namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// A folder entry of the manuscript as listed, before the documents are read.
struct ListedItem {
  std::string name;
  bool folder = false;
  std::size_t scene = kNone;  // files: slot in Loader::scenes_
  std::size_t settings = kNone;  // folders: slot of their _folder.yaml in Loader::folder_files_
  std::size_t ordered = kNone;   // folders: their children's slot in build_manuscript's orders
  std::vector<ListedItem> children;
};

struct EntryFile {
  std::size_t doc;  // slot in Loader::entry_docs_
  std::string path;  // project-relative
  std::string name;  // file name
  CodexKindRef kind;
};

// What a file read is kept as, made on the thread that read it.
enum class FileRole {
  scene,        // a manuscript document: a ViewScene but for its parent
  trash_doc,    // a document in the trash: its id only
  entry,        // a Codex or Lore entry: the whole document
  folder_file,  // a folder's "_folder.yaml": its settings
};

struct FileToRead {
  std::string name;
  FileRole role;
  std::size_t slot;  // in the store of its role
};

// A folder the listing met, with the files to read in it.
struct FolderToRead {
  Path path;
  std::string rel;  // project-relative
  std::vector<FileToRead> files;
};

// The scene of a manuscript document at `rel` (its folder's) / `name`, without its parent.
ViewScene view_scene_of(ViewDoc doc, const std::string& rel, const std::string& name) {
  ViewScene scene;
  scene.title = display_title(doc.meta.title, strip_md_suffix(name));
  scene.path = join_rel_path(rel, name);
  scene.body = std::move(doc.body);
  scene.id = valid_id(doc.meta.id);
  scene.status = std::move(doc.meta.status);
  scene.synopsis = std::move(doc.meta.synopsis);
  scene.front_matter_yaml = std::move(doc.front_matter_yaml);
  return scene;
}

// A folder's files are read in batches of this many, the folder opened once per batch.
constexpr std::size_t kReadBatch = 32;

class Loader {
 public:
  Loader(ProjectFs& fs, const std::string& root, const FolderListings* listings)
      : fs_(fs), root_(root), listings_(listings) {}

  Result<ProjectView> load(std::size_t threads);

 private:
  // Folder entries that the view reads: the walk filter of the app's rescan, less its
  // OneDrive test, which needs the sync-root state only an open project has. A folder
  // that cannot be listed is empty here, where the rescan fails and keeps its last view.
  // `rel` is the folder's project-relative path: its listing is taken from the
  // listings given, when they hold it.
  std::vector<FsEntry> listing(const Path& folder, const std::string& rel) {
    std::vector<FsEntry> kept = listed(folder, rel);
    std::erase_if(kept, [](const FsEntry& entry) { return is_skipped_listed_entry(entry); });
    return kept;
  }

  // Every entry of the folder (none when it cannot be listed).
  std::vector<FsEntry> listed(const Path& folder, const std::string& rel) {
    if (listings_) {
      if (const auto found = listings_->find(rel); found != listings_->end()) {
        return found->second.ok() ? found->second.value() : std::vector<FsEntry>();
      }
    }
    auto entries = fs_.list_dir(folder);
    return entries ? std::move(entries).value() : std::vector<FsEntry>();
  }

  // The folder's slot among the folders to read in. Adding one may move the others:
  // hold no reference into `folders_` across a call.
  std::size_t add_folder(Path path, std::string rel) {
    folders_.push_back({std::move(path), std::move(rel), {}});
    return folders_.size() - 1;
  }

  // The file queued for reading in its role; its slot in the store of that role,
  // which stays empty (none, or no settings) when the file is left out.
  template <class Store>
  std::size_t queue(std::size_t folder, const std::string& name, FileRole role, Store& store) {
    store.emplace_back();
    folders_[folder].files.push_back({name, role, store.size() - 1});
    return store.size() - 1;
  }
  std::size_t queue_folder_file(std::size_t folder) {
    return queue(folder, "_folder.yaml", FileRole::folder_file, folder_files_);
  }
  // A manuscript document: only its slot is taken here; the scenes are made all at once.
  std::size_t queue_scene(std::size_t folder, const std::string& name) {
    folders_[folder].files.push_back({name, FileRole::scene, scene_count_});
    return scene_count_++;
  }
  // The manuscript's queued; its scenes made (by `making`, when it runs, as many as
  // it may have made) and none read yet.
  void make_scenes(std::jthread& making);

  // The file just read (`path`, in `folder`), kept as its role keeps it.
  void keep(const FolderToRead& folder, const FileToRead& file, const Path& path, FsResult<std::string> bytes);

  // Every queued document and folder file, on up to `threads` threads.
  void read_queued(std::size_t threads);

  std::vector<ListedItem> list_manuscript(std::size_t folder, const std::string& rel);
  void list_trash(std::size_t folder, const std::string& rel);
  void list_entries(std::size_t folder, const std::string& rel, const CodexKindRef& kind);

  // A kept child of a manuscript folder (a folder, or a scene read) and its id.
  struct Kept {
    ListedItem* item;
    std::optional<std::string> id;
  };
  // The folder's kept children in binder order.
  std::vector<Kept> children_in_order(std::vector<ListedItem>& items, const std::vector<std::string>& order) const;
  // The folders in binder order, and the scenes' places (`placed_`).
  void build_manuscript(std::vector<ListedItem>& top, const std::vector<std::string>& top_order, std::size_t threads,
                        ProjectView& view);
  // The children `ordered[children]` (0: the manuscript's) placed under `parent`.
  void place_children(std::vector<std::vector<Kept>>& ordered, std::size_t children, std::optional<std::size_t> parent,
                      std::uint32_t depth, ProjectView& view);
  // The scenes in their places.
  void place_scenes(ProjectView& view);
  void build_entries(const std::vector<CodexKindDef>& kinds, ProjectView& view);

  ProjectFs& fs_;
  std::string root_;
  const FolderListings* listings_;
  std::vector<FolderToRead> folders_;
  // The files read, by role; none where a file is left out.
  std::size_t scene_count_ = 0;
  std::vector<ViewScene> scenes_;
  std::vector<std::uint8_t> scene_read_;  // 1 where scenes_ holds a scene read (one byte each: set on many threads)
  // The scenes read, in binder order, with their parents.
  struct PlacedScene {
    std::size_t slot;
    std::optional<std::size_t> parent;
  };
  std::vector<PlacedScene> placed_;
  std::vector<std::optional<std::string>> trash_doc_ids_;  // also none without a valid id
  std::vector<std::optional<ViewDoc>> entry_docs_;
  std::vector<FolderFile> folder_files_;
  std::vector<std::size_t> trash_folders_;  // slots in folder_files_
  std::vector<EntryFile> entry_files_;
};

std::vector<ListedItem> Loader::list_manuscript(std::size_t folder, const std::string& rel) {
  std::vector<ListedItem> items;
  const Path path = folders_[folder].path;
  const std::vector<FsEntry> entries = listing(path, rel);
  items.reserve(entries.size());
  for (const auto& entry : entries) {
    ListedItem item;
    item.name = entry.name;
    item.folder = entry.is_dir;
    if (entry.is_dir) {
      // A copy: the walk below adds folders, which moves every one listed so far.
      const std::string child_rel = join_rel_path(rel, entry.name);
      const std::size_t child = add_folder(path / entry.name, child_rel);
      item.settings = queue_folder_file(child);
      item.children = list_manuscript(child, child_rel);
    } else {
      item.scene = queue_scene(folder, entry.name);
    }
    items.push_back(std::move(item));
  }
  return items;
}

void Loader::list_trash(std::size_t folder, const std::string& rel) {
  const Path path = folders_[folder].path;
  for (auto& entry : listing(path, rel)) {
    if (entry.is_dir) {
      const std::string child_rel = join_rel_path(rel, entry.name);
      const std::size_t child = add_folder(path / entry.name, child_rel);
      trash_folders_.push_back(queue_folder_file(child));
      list_trash(child, child_rel);
    } else {
      queue(folder, entry.name, FileRole::trash_doc, trash_doc_ids_);
    }
  }
}

void Loader::list_entries(std::size_t folder, const std::string& rel, const CodexKindRef& kind) {
  const Path path = folders_[folder].path;
  for (auto& entry : listing(path, rel)) {
    const std::string entry_rel = join_rel_path(rel, entry.name);
    if (entry.is_dir) {
      list_entries(add_folder(path / entry.name, entry_rel), entry_rel, kind);
    } else {
      entry_files_.push_back({queue(folder, entry.name, FileRole::entry, entry_docs_), entry_rel, entry.name, kind});
    }
  }
}

std::vector<Loader::Kept> Loader::children_in_order(std::vector<ListedItem>& items,
                                                    const std::vector<std::string>& order) const {
  // The ids as read: the view writes nothing, so a child without a valid id has
  // none here where the rescan would give it one.
  std::vector<Kept> kept;
  kept.reserve(items.size());
  for (auto& item : items) {
    std::optional<std::string> id;
    if (item.folder) {
      id = valid_id(folder_files_[item.settings].meta.id);
    } else {
      if (!scene_read_[item.scene]) continue;  // left out
      id = scenes_[item.scene].id;
    }
    kept.push_back({&item, std::move(id)});
  }
  std::vector<ChildOrderKey> keys;
  keys.reserve(kept.size());
  for (const auto& k : kept) keys.push_back({k.id ? std::string_view(*k.id) : std::string_view(), k.item->name});
  std::vector<Kept> in_order;
  in_order.reserve(kept.size());
  for (const std::size_t i : binder_child_order(keys, order)) in_order.push_back(std::move(kept[i]));
  return in_order;
}

void Loader::build_manuscript(std::vector<ListedItem>& top, const std::vector<std::string>& top_order,
                              std::size_t threads, ProjectView& view) {
  // Every folder's children in binder order first, on several threads (each only
  // reads what was read); then the folders and places in that order.
  std::vector<std::pair<std::vector<ListedItem>*, const std::vector<std::string>*>> folders{{&top, &top_order}};
  for (std::size_t f = 0; f < folders.size(); ++f) {
    for (auto& item : *folders[f].first) {
      if (!item.folder) continue;
      item.ordered = folders.size();
      folders.emplace_back(&item.children, &folder_files_[item.settings].order);
    }
  }
  std::vector<std::vector<Kept>> ordered(folders.size());
  parallel_for(folders.size(), threads,
               [&](std::size_t f) { ordered[f] = children_in_order(*folders[f].first, *folders[f].second); });
  place_children(ordered, 0, std::nullopt, 0, view);
}

void Loader::place_children(std::vector<std::vector<Kept>>& ordered, std::size_t children,
                            std::optional<std::size_t> parent, std::uint32_t depth, ProjectView& view) {
  for (Kept& k : ordered[children]) {
    ListedItem& item = *k.item;
    if (item.folder) {
      const FolderFile& settings = folder_files_[item.settings];
      ViewFolder folder;
      folder.parent = parent;
      folder.title = display_title(settings.meta.title, item.name);
      folder.id = k.id;
      folder.synopsis = settings.meta.synopsis;
      folder.depth = depth;
      view.folders.push_back(std::move(folder));
      const std::size_t index = view.folders.size() - 1;
      place_children(ordered, item.ordered, index, depth + 1, view);
    } else {
      placed_.push_back({item.scene, parent});
    }
  }
}

void Loader::build_entries(const std::vector<CodexKindDef>& kinds, ProjectView& view) {
  std::vector<ViewEntry> entries;
  std::unordered_map<std::string, std::size_t> slot_of_id;
  std::vector<std::string> warnings;  // the entry reader's warnings are not shown
  for (auto& file : entry_files_) {
    auto& doc = entry_docs_[file.doc];
    if (!doc) continue;
    const auto id = valid_id(doc->meta.id);
    if (!id) continue;
    const std::string title = display_title(doc->meta.title, strip_md_suffix(file.name));
    ViewEntry entry{read_codex_front_matter(*id, file.path, file.kind, title, doc->meta, warnings),
                    std::move(doc->body)};
    warnings.clear();
    // The same id in several files: the one read last, at the first one's place.
    if (const auto it = slot_of_id.find(*id); it != slot_of_id.end()) {
      entries[it->second] = std::move(entry);
    } else {
      slot_of_id.emplace(*id, entries.size());
      entries.push_back(std::move(entry));
    }
  }

  order_codex_entries(entries, kinds, [](const ViewEntry& entry) -> const CodexEntry& { return entry.entry; });
  view.entries.reserve(entries.size());
  for (auto& entry : entries) {
    view.known_ids.insert(entry.entry.id);
    view.entries.push_back(std::move(entry));
  }
}

void Loader::read_queued(std::size_t threads) {
  struct Batch {
    std::size_t folder;
    std::size_t first;  // in the folder's files
    std::size_t end;
  };
  std::vector<Batch> batches;
  for (std::size_t f = 0; f < folders_.size(); ++f) {
    const std::size_t count = folders_[f].files.size();
    for (std::size_t first = 0; first < count; first += kReadBatch) {
      batches.push_back({f, first, std::min(count, first + kReadBatch)});
    }
  }
  parallel_for(batches.size(), threads, [&](std::size_t b) {
    const Batch& batch = batches[b];
    const FolderToRead& folder = folders_[batch.folder];
    std::vector<std::string> names;
    names.reserve(batch.end - batch.first);
    for (std::size_t i = batch.first; i < batch.end; ++i) names.push_back(folder.files[i].name);
    // Documents and folder files alike: none is larger than a document may be.
    auto reads = fs_.read_regular_stamped_in(folder.path, names, kDocumentReadCap);
    for (std::size_t i = batch.first; i < batch.end; ++i) {
      const FileToRead& file = folder.files[i];
      auto& read = reads[i - batch.first];
      // The path is made only for a read to log or to try again.
      const bool plain = read && read->bytes.size() <= kDocumentReadCap;
      const Path path = plain ? Path() : folder.path / file.name;
      keep(folder, file, path,
           within_cap(read ? FsResult<std::string>(std::move(read->bytes)) : FsResult<std::string>(read.error()), path,
                      kDocumentReadCap));
    }
  });
}

void Loader::keep(const FolderToRead& folder, const FileToRead& file, const Path& path, FsResult<std::string> bytes) {
  if (file.role == FileRole::folder_file) {
    if (!bytes) return;
    if (auto settings = read_folder_file(*bytes)) folder_files_[file.slot] = std::move(settings).value();
    return;
  }
  std::optional<ViewDoc> doc = view_doc_from_read(fs_, path, std::move(bytes));
  if (!doc) return;
  switch (file.role) {
    case FileRole::scene:
      scenes_[file.slot] = view_scene_of(std::move(*doc), folder.rel, file.name);
      scene_read_[file.slot] = 1;
      return;
    case FileRole::trash_doc:
      trash_doc_ids_[file.slot] = valid_id(doc->meta.id);
      return;
    case FileRole::entry:
      entry_docs_[file.slot] = std::move(doc);
      return;
    case FileRole::folder_file:
      return;
  }
}

void Loader::make_scenes(std::jthread& making) {
  if (making.joinable()) making.join();
  scenes_.resize(scene_count_);
  scene_read_.assign(scene_count_, 0);
}

void Loader::place_scenes(ProjectView& view) {
  // Every scene read, and the binder order the listing's (names in order, no order
  // list): the scenes are taken as they are, not moved one by one.
  bool as_listed = placed_.size() == scenes_.size();
  for (std::size_t i = 0; as_listed && i < placed_.size(); ++i) as_listed = placed_[i].slot == i;
  if (as_listed) {
    view.scenes = std::move(scenes_);
  } else {
    view.scenes.reserve(placed_.size());
    for (const PlacedScene& placed : placed_) view.scenes.push_back(std::move(scenes_[placed.slot]));
  }
  for (std::size_t i = 0; i < placed_.size(); ++i) view.scenes[i].parent = placed_[i].parent;
}

std::string last_component(const std::string& root) {
  std::string_view path = root;
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  const auto slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name == "." || name == ".." || name == "/") return {};
  return std::string(name);
}

Result<ProjectView> Loader::load(std::size_t threads) {
  const Path root(root_);
  const ProjectConfig config = TRY(read_view_project_file(fs_, root_));

  ProjectView view;
  view.root = root_;

  // Listing (sequential), then every document and folder file read at once, then the view.
  if (listings_) {
    std::size_t entries = 0;
    for (const auto& [folder, listed] : *listings_) entries += listed.ok() ? listed.value().size() : 0;
    placed_.reserve(entries);
  }
  // The scenes are made on another thread while the manuscript is gone through, as
  // many as its listings hold files (no fewer than it has scenes).
  std::jthread making;
  if (listings_) {
    std::size_t files = 0;
    for (const auto& [folder, listed] : *listings_) {
      if (!listed.ok() || (folder != "manuscript" && !folder.starts_with("manuscript/"))) continue;
      for (const FsEntry& entry : listed.value()) files += entry.is_dir ? 0 : 1;
    }
    try {
      making = std::jthread([this, files] { scenes_.resize(files); });
    } catch (const std::system_error&) {
      // Made after the listing.
    }
  }
  const std::size_t manuscript_folder = add_folder(root / "manuscript", "manuscript");
  const std::size_t top = queue_folder_file(manuscript_folder);
  std::vector<ListedItem> manuscript = list_manuscript(manuscript_folder, "manuscript");
  make_scenes(making);
  // ids only: the rescan makes nodes of the trash, the view shows none
  list_trash(add_folder(root / "trash", "trash"), "trash");
  for (const CodexKind kind : {CodexKind::Character, CodexKind::Place, CodexKind::Item, CodexKind::Lore}) {
    const std::string folder(builtin_codex_kind_folder(kind));
    list_entries(add_folder(root / folder, folder), folder, CodexKindRef::builtin(kind));
  }
  std::vector<std::string> custom_folders;
  custom_folders = custom_kind_folders_in(listed(root / "codex" / "custom", "codex/custom"));
  for (const auto& name : custom_folders) {
    const std::string rel = "codex/custom/" + name;
    list_entries(add_folder(root / "codex" / "custom" / name, rel), rel, CodexKindRef::custom(name));
  }

  read_queued(threads);

  // No research walk: the view holds no research notes, where the rescan makes them nodes.
  build_manuscript(manuscript, folder_files_[top].order, threads, view);
  place_scenes(view);
  // The manuscript's ids, sorted (as views, cheap to swap): each goes in at the end of the set at once.
  std::vector<std::string_view> manuscript_ids;
  manuscript_ids.reserve(view.scenes.size() + view.folders.size());
  for (const ViewScene& scene : view.scenes) {
    if (scene.id) manuscript_ids.push_back(*scene.id);
  }
  for (const ViewFolder& folder : view.folders) {
    if (folder.id) manuscript_ids.push_back(*folder.id);
  }
  parallel_sort(manuscript_ids, threads);
  for (const std::string_view id : manuscript_ids) view.known_ids.emplace_hint(view.known_ids.end(), id);
  for (const std::size_t slot : trash_folders_) {
    if (auto id = valid_id(folder_files_[slot].meta.id)) view.known_ids.insert(*id);
  }
  for (auto& id : trash_doc_ids_) {
    if (id) view.known_ids.insert(std::move(*id));
  }
  build_entries(collect_kind_rows(read_codex_kinds(config), custom_folders), view);

  read_view_settings(config, view);
  return view;
}

}  // namespace

void read_view_settings(const ProjectConfig& config, ProjectView& view) {
  view.title = display_title(config.title, last_component(view.root));
  view.logline = read_text_setting(config, "logline");
  view.synopsis = read_text_setting(config, "synopsis");
  view.plotlines = read_plotlines(config);
  view.plot = read_plot_config(config);
  view.targets = config.targets;
}

Result<ProjectConfig> read_view_project_file(ProjectFs& fs, const std::string& root) {
  auto bytes = read_within_cap(fs, Path(root) / "vorin.yaml");
  if (!bytes || !is_valid_utf8(*bytes)) return AppError::not_a_project(root);
  auto config = read_project_file(root, *bytes);
  if (!config) return AppError::not_a_project(root);
  return std::move(config).value();
}

Result<ProjectView> load_project_view(ProjectFs& fs, const std::string& root, std::size_t threads,
                                      const FolderListings* listings) {
  return Loader(fs, root, listings).load(threads);
}

}  // namespace vorin::mcp
