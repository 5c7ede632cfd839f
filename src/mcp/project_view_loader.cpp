#include "mcp/project_view_loader.hpp"

#include <algorithm>
#include <limits>
#include <map>
#include <unordered_map>

#include "core/binder/child_order.hpp"
#include "core/binder/file_names.hpp"
#include "core/binder/folder_file.hpp"
#include "core/binder/walk_filter.hpp"
#include "core/codex/codex_entry_order.hpp"
#include "core/codex/codex_entry_reader.hpp"
#include "core/codex/codex_kind_folder.hpp"
#include "core/codex/codex_kind_list.hpp"
#include "core/parallel/parallel_for.hpp"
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
  std::size_t doc = kNone;  // files: slot in Loader::docs
  std::size_t settings = kNone;  // folders: slot of their _folder.yaml in Loader::folder_files_
  std::vector<ListedItem> children;
};

struct EntryFile {
  std::size_t doc;
  std::string path;  // project-relative
  std::string name;  // file name
  CodexKindRef kind;
};

// A file of a listed folder to read: a document (its slot in Loader::docs_) or
// a folder file (its slot in Loader::folder_files_).
struct FileToRead {
  std::string name;
  std::size_t doc = kNone;
  std::size_t settings = kNone;
};

// A folder the listing met, with the files to read in it.
struct FolderToRead {
  Path path;
  std::vector<FileToRead> files;
};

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

  // The folder's slot among the folders to read in.
  std::size_t add_folder(Path path) {
    folders_.push_back({std::move(path), {}});
    return folders_.size() - 1;
  }

  // The folder's "_folder.yaml", read with its files; its record stays empty when it
  // is missing or unreadable.
  std::size_t queue_folder_file(std::size_t folder) {
    folder_files_.emplace_back();
    folders_[folder].files.push_back({"_folder.yaml", kNone, folder_files_.size() - 1});
    return folder_files_.size() - 1;
  }

  std::size_t queue(std::size_t folder, const std::string& name) {
    docs_.emplace_back();
    folders_[folder].files.push_back({name, docs_.size() - 1, kNone});
    return docs_.size() - 1;
  }

  // Every queued document and folder file, on up to `threads` threads.
  void read_queued(std::size_t threads);

  std::vector<ListedItem> list_manuscript(std::size_t folder, const std::string& rel);
  void list_trash(std::size_t folder, const std::string& rel);
  void list_entries(std::size_t folder, const std::string& rel, const CodexKindRef& kind);

  void build_manuscript(std::vector<ListedItem>& items, const std::vector<std::string>& order,
                        const std::string& rel, std::optional<std::size_t> parent, std::uint32_t depth,
                        ProjectView& view);
  void build_entries(const std::vector<CodexKindDef>& kinds, ProjectView& view);

  ProjectFs& fs_;
  std::string root_;
  const FolderListings* listings_;
  std::vector<FolderToRead> folders_;
  std::vector<std::optional<ViewDoc>> docs_;  // none: left out
  std::vector<FolderFile> folder_files_;
  std::vector<std::size_t> trash_folders_;  // slots in folder_files_
  std::vector<std::size_t> trash_docs_;
  std::vector<EntryFile> entry_files_;
  std::vector<std::string> manuscript_ids_;  // joined to the view's known ids at the end, in order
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
      const std::size_t child = add_folder(path / entry.name);
      item.settings = queue_folder_file(child);
      item.children = list_manuscript(child, join_rel_path(rel, entry.name));
    } else {
      item.doc = queue(folder, entry.name);
    }
    items.push_back(std::move(item));
  }
  return items;
}

void Loader::list_trash(std::size_t folder, const std::string& rel) {
  const Path path = folders_[folder].path;
  for (auto& entry : listing(path, rel)) {
    if (entry.is_dir) {
      const std::size_t child = add_folder(path / entry.name);
      trash_folders_.push_back(queue_folder_file(child));
      list_trash(child, join_rel_path(rel, entry.name));
    } else {
      trash_docs_.push_back(queue(folder, entry.name));
    }
  }
}

void Loader::list_entries(std::size_t folder, const std::string& rel, const CodexKindRef& kind) {
  const Path path = folders_[folder].path;
  for (auto& entry : listing(path, rel)) {
    const std::string entry_rel = join_rel_path(rel, entry.name);
    if (entry.is_dir) {
      list_entries(add_folder(path / entry.name), entry_rel, kind);
    } else {
      entry_files_.push_back({queue(folder, entry.name), entry_rel, entry.name, kind});
    }
  }
}

void Loader::build_manuscript(std::vector<ListedItem>& items, const std::vector<std::string>& order,
                              const std::string& rel, std::optional<std::size_t> parent, std::uint32_t depth,
                              ProjectView& view) {
  // The ids as read: the view writes nothing, so a child without a valid id has
  // none here where the rescan would give it one.
  struct Kept {
    ListedItem* item;
    std::optional<std::string> id;
  };
  std::vector<Kept> kept;
  kept.reserve(items.size());
  for (auto& item : items) {
    std::optional<std::string> id;
    if (item.folder) {
      id = valid_id(folder_files_[item.settings].meta.id);
    } else {
      const auto& doc = docs_[item.doc];
      if (!doc) continue;  // left out
      id = valid_id(doc->meta.id);
    }
    if (id) manuscript_ids_.push_back(*id);
    kept.push_back({&item, std::move(id)});
  }
  std::vector<ChildOrderKey> keys;
  keys.reserve(kept.size());
  for (const auto& k : kept) keys.push_back({k.id ? std::string_view(*k.id) : std::string_view(), k.item->name});

  for (const std::size_t i : binder_child_order(keys, order)) {
    Kept& k = kept[i];
    ListedItem& item = *k.item;
    const std::string path = join_rel_path(rel, item.name);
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
      build_manuscript(item.children, settings.order, path, index, depth + 1, view);
    } else {
      ViewDoc& doc = *docs_[item.doc];
      ViewScene scene;
      scene.parent = parent;
      scene.title = display_title(doc.meta.title, strip_md_suffix(item.name));
      scene.path = path;
      scene.body = std::move(doc.body);
      scene.id = k.id;
      scene.status = doc.meta.status;
      scene.synopsis = doc.meta.synopsis;
      scene.front_matter_yaml = std::move(doc.front_matter_yaml);
      view.scenes.push_back(std::move(scene));
    }
  }
}

void Loader::build_entries(const std::vector<CodexKindDef>& kinds, ProjectView& view) {
  std::vector<ViewEntry> entries;
  std::unordered_map<std::string, std::size_t> slot_of_id;
  std::vector<std::string> warnings;  // the entry reader's warnings are not shown
  for (auto& file : entry_files_) {
    auto& doc = docs_[file.doc];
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
    auto reads = fs_.read_regular_stamped_in(folder.path, names, kProjectFileReadCap);
    for (std::size_t i = batch.first; i < batch.end; ++i) {
      const FileToRead& file = folder.files[i];
      const Path path = folder.path / file.name;
      auto& read = reads[i - batch.first];
      FsResult<std::string> bytes =
          within_cap(read ? FsResult<std::string>(std::move(read->bytes)) : FsResult<std::string>(read.error()), path);
      if (file.doc != kNone) {
        docs_[file.doc] = view_doc_from_read(fs_, path, std::move(bytes));
      } else if (bytes) {
        if (auto settings = read_folder_file(*bytes)) folder_files_[file.settings] = std::move(settings).value();
      }
    }
  });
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
    docs_.reserve(entries);
  }
  const std::size_t manuscript_folder = add_folder(root / "manuscript");
  const std::size_t top = queue_folder_file(manuscript_folder);
  std::vector<ListedItem> manuscript = list_manuscript(manuscript_folder, "manuscript");
  // ids only: the rescan makes nodes of the trash, the view shows none
  list_trash(add_folder(root / "trash"), "trash");
  for (const CodexKind kind : {CodexKind::Character, CodexKind::Place, CodexKind::Item, CodexKind::Lore}) {
    const std::string folder(builtin_codex_kind_folder(kind));
    list_entries(add_folder(root / folder), folder, CodexKindRef::builtin(kind));
  }
  std::vector<std::string> custom_folders;
  custom_folders = custom_kind_folders_in(listed(root / "codex" / "custom", "codex/custom"));
  for (const auto& name : custom_folders) {
    list_entries(add_folder(root / "codex" / "custom" / name), "codex/custom/" + name, CodexKindRef::custom(name));
  }

  read_queued(threads);

  // No research walk: the view holds no research notes, where the rescan makes them nodes.
  view.scenes.reserve(docs_.size());
  build_manuscript(manuscript, folder_files_[top].order, "manuscript", std::nullopt, 0, view);
  // Sorted, each id goes in at the end of the set at once.
  std::sort(manuscript_ids_.begin(), manuscript_ids_.end());
  for (auto& id : manuscript_ids_) view.known_ids.insert(view.known_ids.end(), std::move(id));
  for (const std::size_t slot : trash_folders_) {
    if (auto id = valid_id(folder_files_[slot].meta.id)) view.known_ids.insert(*id);
  }
  for (const std::size_t slot : trash_docs_) {
    if (const auto& doc = docs_[slot]) {
      if (auto id = valid_id(doc->meta.id)) view.known_ids.insert(*id);
    }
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
