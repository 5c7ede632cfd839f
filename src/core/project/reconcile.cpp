#include "core/project/reconcile.hpp"

#include <algorithm>
#include <atomic>
#include <unordered_map>
#include <unordered_set>

#include "base/log_line.hpp"
#include "core/binder/child_order.hpp"
#include "core/binder/file_names.hpp"
#include "core/binder/walk_filter.hpp"
#include "core/binder/codex_kind_folder.hpp"
#include "core/binder/codex_kind_of_path.hpp"
#include "core/documents/doc_id_stamp.hpp"
#include "core/documents/document.hpp"
#include "core/documents/front_matter_split.hpp"
#include "core/files/disk_fs.hpp"
#include "core/files/read_within_cap.hpp"
#include "core/project/folder_listings.hpp"
#include "core/values/object_id.hpp"
#include "core/project/pending_ids.hpp"
#include "core/parallel/parallel_for.hpp"
#include "core/project/project_log_text.hpp"
#include "core/project/rescan_links.hpp"
#include "platform/blake3/blake3.hpp"
#include "platform/unicode/case_mapping.hpp"
#include "platform/unicode/normalization.hpp"
#include "base/utf8.hpp"

namespace vorin {

namespace {

using Clock = std::chrono::system_clock;

constexpr std::string_view kFolderFileName = "_folder.yaml";
// Why a file over kDocumentReadCap is not read.
const std::string kDocumentTooLargeText =
    "larger than " + std::to_string(kDocumentReadCap / (1024 * 1024)) + " MB, too large for a document";

bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string join(std::string_view folder, std::string_view name) { return join_rel_path(folder, name); }

std::string_view last_component(std::string_view path) {
  auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string lower_extension(std::string_view name) {
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  std::string ext(name.substr(dot + 1));
  for (char& c : ext) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return ext;
}

// How long a file found by a rescan must stay unchanged before its id is written
// into it: another program may be writing it in parts.
constexpr auto kAdoptSettleTime = std::chrono::seconds(3);

struct ScanNode {
  std::optional<std::size_t> parent;
  std::string path;
  std::vector<std::size_t> children;
  bool is_folder = false;
  bool in_trash = false;
  bool stale = false;
  bool dropped = false;  // a document that did not read and had no earlier version
  bool made_up = false;  // a Codex kind root or the research root
  // Document: the whole text as read, its record and whether its front matter has an id line.
  std::string text;
  DocData doc;
  bool has_id_line = false;
  // Folder: the folder file's text and record.
  std::optional<FolderFile> folder_file;
  std::string id;
  // The stamp of the document (or of the folder file) as listed, and as found on
  // the file read; `vouched` when that read may be remembered for the next pass.
  std::optional<FileStamp> listed_stamp;
  std::optional<FileStamp> read_stamp;
  bool vouched = false;
  bool reused = false;     // the record came from the last pass, not from a read
  bool rewritten = false;  // its file was written by this pass
};

// What reading one document gave.
struct DocReadOutcome {
  bool ok = false;
  AppError error;
  std::string text;
  DocData doc;
  bool has_id_line = false;
  std::optional<FileStamp> stamp;
  bool vouched = false;
  bool too_large = false;  // over kDocumentReadCap: no document, and nothing to look at again
};

// A file larger than a document can be: refused without reading it.
DocReadOutcome too_large_outcome(const ProjectFiles& files, const std::string& path) {
  DocReadOutcome out;
  out.error = AppError::io(project_files_abs_path(files, path).string(), OsError::custom(kFileTooLarge));
  out.too_large = true;
  return out;
}

// The bytes the read-ahead took of the file, while its stamp is the one listed now.
PrefetchedFile* prefetched_file(OpenPrefetch* prefetched, const std::string& path,
                                const std::optional<FileStamp>& listed) {
  if (!prefetched || !listed) return nullptr;
  auto found = prefetched->files.find(path);
  if (found == prefetched->files.end() || !found->second.read.stamp || !(*found->second.read.stamp == *listed)) {
    return nullptr;
  }
  return &found->second;
}

// What the document's bytes give, read with that stamp; `vouched` when the read may be remembered.
DocReadOutcome document_outcome(const ProjectFiles& files, const std::string& path, std::string text,
                                std::optional<FileStamp> stamp, bool vouched) {
  DocReadOutcome out;
  out.stamp = stamp;
  out.vouched = vouched;
  out.text = std::move(text);
  auto parsed = read_document(out.text);
  if (!parsed.ok()) {
    out.error = project_error_with_path(files, path, parsed.error().text());
  } else if (is_codex_path(path) && has_unclosed_front_matter(out.text)) {
    // An entry's id lives in its front matter, and family links, participants and
    // mentions name it: read as all body, it would be given a new id and every one
    // of them would lose it. The file waits for its writer to close the front matter.
    out.error = project_error_with_path(files, path, "the front matter is never closed");
  } else if (!is_valid_utf8(parsed.value().split.body)) {
    out.error = project_error_with_path(files, path, "body is not valid UTF-8");
  } else {
    const ParsedDocument& doc = parsed.value();
    out.has_id_line = doc.split.has_front_matter && rescan_has_id_line(doc.split.yaml);
    DocRecord record = doc_record_with_hash(path, doc.meta, std::string(doc.split.body));
    out.doc = std::move(record.data);
    out.ok = true;
  }
  return out;
}

// The same for a read that gave bytes or an error; the read began at `read_start`.
DocReadOutcome document_outcome(const ProjectFiles& files, const std::string& path, Result<StampedBytes> bytes,
                                Clock::time_point read_start) {
  if (!bytes.ok()) {
    DocReadOutcome out;
    out.error = bytes.error();
    out.too_large = is_too_large_error(out.error);
    return out;
  }
  const std::optional<FileStamp> stamp = bytes.value().stamp;
  return document_outcome(files, path, std::move(bytes.value().bytes), stamp,
                          stamp && stamp_vouches_for_read(*stamp, read_start));
}

DocReadOutcome read_document_at(const ProjectFiles& files, const std::string& path,
                                PrefetchedFile* prefetched = nullptr) {
  if (prefetched) {
    return document_outcome(files, path, std::move(prefetched->read.bytes), prefetched->read.stamp,
                            stamp_vouches_for_read(*prefetched->read.stamp, prefetched->read_start));
  }
  const auto read_start = Clock::now();
  return document_outcome(files, path, project_files_read_regular_stamped(files, path, kDocumentReadCap), read_start);
}

// The listed entry of that name, if any (entries come sorted by their names' bytes).
const FsEntry* find_entry(const std::vector<FsEntry>& entries, std::string_view name) {
  auto it = std::lower_bound(entries.begin(), entries.end(), name,
                             [](const FsEntry& entry, std::string_view key) { return entry.name < key; });
  return it != entries.end() && it->name == name ? &*it : nullptr;
}

class Pass {
 public:
  Pass(ProjectFiles& files, Clock::time_point now, const NodeStore* previous, RescanMemo* memo,
       OpenPrefetch* prefetched)
      : files_(files),
        now_(now),
        previous_(previous),
        memo_(memo),
        prefetched_(prefetched),
        first_load_(previous == nullptr) {
    if (previous_) {
      prev_by_path_.reserve(previous_->nodes.size());
      for (const auto& [id, node] : previous_->nodes) prev_by_path_.emplace(node.path, &node);
    }
  }

  Result<ReconcileResult> run(const ProgressFn& progress);

 private:
  Status walk_root_for_temps();
  Status ensure_binder_folders();
  Result<std::optional<std::size_t>> walk_binder_entry(const std::string& path, bool is_folder,
                                                       std::optional<std::size_t> parent, bool in_trash,
                                                       std::optional<FileStamp> stamp);
  Status walk_trash();
  Status add_codex_kind_root(const CodexKindRoot& kind);
  Status walk_codex_folder(const std::string& folder, std::size_t root);
  Status add_custom_kinds();
  Status warn_stray_codex_entries();
  Status walk_research();
  void read_documents(const ProgressFn& progress);
  // The last pass's record of the document, while its stamp and body still hold.
  bool reuse_document(ScanNode& node) const;
  // Reads a reused document's bytes for a write; false (look again) when they changed.
  bool reread_reused(ScanNode& node);
  // The reads of this pass that the next one may reuse.
  RescanMemo remember_reads();
  void assign_ids();
  void adopt_id(ScanNode& node);
  // The node keeps an id its file does not carry yet: kept in the pending record.
  void defer_adoption(const ScanNode& node);
  // The id the pending record keeps for a node at the path while its file claims `claim`.
  std::optional<std::string> recorded_id(const std::string& path, const std::optional<std::string>& claim) const;
  // True when the file has not changed for kAdoptSettleTime (always while opening).
  bool is_settled(std::string_view rel);
  void settle_orders();
  NodeStore assemble();

  Result<bool> is_folder(std::string_view rel);
  // The folder's entries, from the read-ahead's listing when it made one.
  Result<std::vector<FsEntry>> list_dir(std::string_view rel);
  // Lists the walked folders ahead, on several threads.
  void list_ahead();
  void remove_orphan_temp(std::string_view folder, const FsEntry& entry);
  // Logs, on the first load, a link or special file the walk passes over.
  void log_passed_over(std::string_view folder, const FsEntry& entry);
  void scan_folder_file(ScanNode& node, const FsEntry* listed);
  std::size_t add_node(ScanNode node) {
    nodes_.push_back(std::move(node));
    return nodes_.size() - 1;
  }
  std::size_t add_document(const std::string& path, std::optional<std::size_t> parent, bool in_trash,
                           std::optional<FileStamp> stamp);
  std::string log_path(std::string_view rel) const { return project_files_name_key(files_, rel); }
  const StoredNode* previous_at(std::string_view path) const {
    auto it = prev_by_path_.find(path);
    return it == prev_by_path_.end() ? nullptr : it->second;
  }

  ProjectFiles& files_;
  Clock::time_point now_;
  const NodeStore* previous_;
  RescanMemo* memo_;  // its entries for reused files move to the next memo
  OpenPrefetch* prefetched_;
  FolderListings ahead_;
  bool first_load_;
  bool look_again_ = false;
  std::vector<UnreadableFile> unreadable_;
  std::unordered_map<std::string_view, const StoredNode*> prev_by_path_;  // into *previous_
  std::vector<ScanNode> nodes_;
  std::optional<std::vector<PendingId>> stored_pending_;  // as the record held it (none: unreadable)
  std::unordered_map<std::string_view, const PendingId*> pending_by_path_;  // into *stored_pending_, opening only
  std::vector<PendingId> deferred_;  // ids this pass leaves unwritten
  std::optional<std::size_t> manuscript_;
  std::vector<std::size_t> trash_items_;
  std::vector<std::size_t> roots_made_up_;
};

Result<bool> Pass::is_folder(std::string_view rel) {
  auto entry = TRY(project_files_stat(files_, rel));
  if (!entry) return false;
  // A link (or a special file) where a folder belongs is passed over as if absent:
  // nothing is read, made or written through it.
  if (!entry->is_dir && !entry->is_file && first_load_) {
    log_line(log_path(rel) + ": a link or special file where a folder belongs, left alone");
  }
  return entry->is_dir;
}

void Pass::log_passed_over(std::string_view folder, const FsEntry& entry) {
  if (!first_load_ || is_folder_or_regular_file(entry) || starts_with(entry.name, ".")) return;
  log_line(log_path(join(folder, entry.name)) + ": a link or special file, left alone");
}

void Pass::remove_orphan_temp(std::string_view folder, const FsEntry& entry) {
  if (entry.is_dir || !ends_with(entry.name, kTmpSuffix) || !entry.modified) return;
  // A temporary of a writer that has ended goes at once; another only once it is old
  // enough that no write can still be on its way to its rename.
  const bool young = *entry.modified > now_ || now_ - *entry.modified <= std::chrono::seconds(60);
  if (young && !is_ended_writers_temp(entry.name)) return;
  std::string rel = join(folder, entry.name);
  auto removed = project_files_remove_file(files_, rel);
  if (removed.ok()) {
    log_line("removed orphan " + log_path(rel));
  } else {
    log_line("orphan " + log_path(rel) + " not removed: " + app_error_text(files_, removed.error()));
  }
}

Result<std::vector<FsEntry>> Pass::list_dir(std::string_view rel) {
  for (const FolderListings* listings : {&ahead_, prefetched_ ? &prefetched_->listings : nullptr}) {
    if (!listings) continue;
    auto found = listings->find(std::string(rel));
    if (found != listings->end()) return found->second;
  }
  return project_files_list_dir(files_, rel);
}

void Pass::list_ahead() {
  if (prefetched_ && prefetched_->listings.count("manuscript")) return;  // the opening listed them
  ahead_ = list_folders_ahead(
      files_, {"manuscript", "trash", "codex", "research"},
      [](std::string_view, const FsEntry& entry) {
        return !starts_with(entry.name, ".") && !ends_with(entry.name, kTmpSuffix);
      },
      kWarmWorkers);
}

Status Pass::walk_root_for_temps() {
  auto entries = TRY(list_dir(""));
  for (const FsEntry& entry : entries) remove_orphan_temp("", entry);
  // The folders written into that no walk below visits (a link there is not followed).
  for (std::string_view folder : {"templates", ".vorin", ".vorin/local"}) {
    auto found = project_files_stat(files_, folder);
    if (!found.ok() || !found.value() || !found.value()->is_dir) continue;
    if (auto listed = project_files_list_dir(files_, folder); listed.ok()) {
      for (const FsEntry& entry : *listed) remove_orphan_temp(folder, entry);
    }
  }
  return {};
}

Status Pass::ensure_binder_folders() {
  for (std::string_view folder : {"manuscript", "trash"}) {
    auto entry = TRY(project_files_stat(files_, folder));
    if (!entry) TRY(project_files_create_dir_all(files_, folder));
  }
  return {};
}

void Pass::scan_folder_file(ScanNode& node, const FsEntry* listed) {
  std::string rel = join(node.path, kFolderFileName);
  if (!listed) return;  // no folder file: nothing to keep
  if (listed->is_file) node.listed_stamp = listed->stamp;
  if (memo_ && node.listed_stamp) {
    auto kept = memo_->folder_files.find(node.path);
    if (kept != memo_->folder_files.end() && kept->second.stamp == *node.listed_stamp) {
      node.text = kept->second.text;
      node.folder_file = kept->second.file;
      node.read_stamp = node.listed_stamp;
      node.vouched = true;
      node.reused = true;
      return;
    }
  }
  auto read_start = Clock::now();
  Result<std::optional<StampedBytes>> read = std::optional<StampedBytes>();
  if (PrefetchedFile* ahead = prefetched_file(prefetched_, rel, node.listed_stamp)) {
    read_start = ahead->read_start;
    read = std::optional<StampedBytes>(std::move(ahead->read));
  } else {
    read = project_files_read_regular_stamped_opt(files_, rel);
  }
  std::optional<AppError> error;
  if (read.ok()) {
    if (!read.value()) return;  // no folder file: nothing to keep
    auto parsed = read_folder_file(read.value()->bytes);
    if (parsed.ok()) {
      node.read_stamp = read.value()->stamp;
      node.vouched = node.read_stamp && stamp_vouches_for_read(*node.read_stamp, read_start);
      node.text = std::move(read.value()->bytes);
      node.folder_file = std::move(parsed).value();
      return;
    }
    error = project_error_with_path(files_, rel, parsed.error().text());
  } else {
    error = read.error();
  }
  look_again_ = true;
  node.stale = true;
  const StoredNode* prev = previous_at(node.path);
  if (prev && prev->folder() && !prev->folder()->made_up) {
    log_line(log_path(node.path) + ": " + app_error_text(files_, *error) + "; keeping the last good version");
    node.folder_file = prev->folder()->file;
  } else {
    log_line(log_path(node.path) + ": " + app_error_text(files_, *error) + "; using the folder name for now");
  }
}

std::size_t Pass::add_document(const std::string& path, std::optional<std::size_t> parent, bool in_trash,
                               std::optional<FileStamp> stamp) {
  ScanNode node;
  node.parent = parent;
  node.path = path;
  node.in_trash = in_trash;
  node.listed_stamp = stamp;
  std::size_t index = add_node(std::move(node));
  if (parent) nodes_[*parent].children.push_back(index);
  return index;
}

Result<std::optional<std::size_t>> Pass::walk_binder_entry(const std::string& path, bool is_folder,
                                                           std::optional<std::size_t> parent, bool in_trash,
                                                           std::optional<FileStamp> stamp) {
  if (!is_folder) return std::optional<std::size_t>(add_document(path, parent, in_trash, stamp));
  // A folder that cannot be listed fails the pass (vorin-mcp shows it empty instead).
  auto entries = TRY(list_dir(path));
  ScanNode folder;
  folder.parent = parent;
  folder.path = path;
  folder.is_folder = true;
  folder.in_trash = in_trash;
  scan_folder_file(folder, find_entry(entries, kFolderFileName));
  std::size_t index = add_node(std::move(folder));
  if (parent) nodes_[*parent].children.push_back(index);
  for (const FsEntry& entry : entries) {
    remove_orphan_temp(path, entry);
    if (is_skipped_entry(files_, path, entry)) {
      log_passed_over(path, entry);
      continue;
    }
    TRY(walk_binder_entry(join(path, entry.name), entry.is_dir, index, in_trash, entry.stamp));
  }
  return std::optional<std::size_t>(index);
}

Status Pass::walk_trash() {
  if (!TRY(is_folder("trash"))) return {};
  auto entries = TRY(list_dir("trash"));
  for (const FsEntry& entry : entries) {
    remove_orphan_temp("trash", entry);
    if (is_skipped_entry(files_, "trash", entry)) {
      log_passed_over("trash", entry);
      continue;
    }
    auto made = TRY(walk_binder_entry(join("trash", entry.name), entry.is_dir, std::nullopt, true, entry.stamp));
    if (made) trash_items_.push_back(*made);
  }
  return {};
}

Status Pass::add_codex_kind_root(const CodexKindRoot& kind) {
  ScanNode root;
  root.path = kind.folder;
  root.is_folder = true;
  root.made_up = true;
  FolderFile file;
  file.meta.id = kind.id;
  file.meta.title = kind.title;
  root.folder_file = std::move(file);
  std::size_t index = add_node(std::move(root));
  roots_made_up_.push_back(index);
  if (TRY(is_folder(kind.folder))) TRY(walk_codex_folder(kind.folder, index));
  return {};
}

Status Pass::walk_codex_folder(const std::string& folder, std::size_t root) {
  auto entries = TRY(list_dir(folder));
  for (const FsEntry& entry : entries) {
    remove_orphan_temp(folder, entry);
    std::string path = join(folder, entry.name);
    if (entry.is_dir && !is_skipped_name(entry.name, true)) {
      TRY(walk_codex_folder(path, root));
      continue;
    }
    if (is_skipped_entry(files_, folder, entry)) {
      if (first_load_ && !starts_with(entry.name, ".") && !ends_with(entry.name, kTmpSuffix)) {
        log_line(log_path(path) + ": not a Codex entry, ignored");
      }
      continue;
    }
    add_document(path, root, false, entry.stamp);
  }
  return {};
}

Status Pass::add_custom_kinds() {
  if (!TRY(is_folder("codex/custom"))) return {};
  const auto kinds = custom_kind_folders_in(TRY(list_dir("codex/custom")));
  for (const auto& kind : kinds) TRY(add_codex_kind_root(custom_codex_kind_root(kind)));
  return {};
}

Status Pass::warn_stray_codex_entries() {
  if (TRY(is_folder("codex"))) {
    auto entries = TRY(list_dir("codex"));
    for (const FsEntry& entry : entries) {
      std::string path = join("codex", entry.name);
      bool expected = false;
      if (entry.is_dir) {
        for (const auto& kind : builtin_codex_kind_roots()) expected = expected || kind.folder == path;
        expected = expected || path == "codex/custom" || path == "codex/boards";
      }
      if (!expected && !starts_with(entry.name, ".")) {
        log_line(log_path(path) + ": not a Codex kind folder or entry, ignored");
      }
    }
  }
  if (TRY(is_folder("codex/custom"))) {
    auto entries = TRY(list_dir("codex/custom"));
    for (const FsEntry& entry : entries) {
      if (starts_with(entry.name, ".") || (entry.is_dir && rescan_is_kind_id(entry.name))) continue;
      log_line(log_path(join("codex/custom", entry.name)) +
               ": not a custom Codex kind folder (a lower-case id), ignored");
    }
  }
  return {};
}

Status Pass::walk_research() {
  ScanNode root;
  root.path = "research";
  root.is_folder = true;
  root.made_up = true;
  FolderFile file;
  file.meta.id = "research-folder";
  file.meta.title = "Research";
  root.folder_file = std::move(file);
  std::size_t index = add_node(std::move(root));
  roots_made_up_.push_back(index);
  if (!TRY(is_folder("research"))) return {};
  std::vector<std::string> stack{"research"};
  while (!stack.empty()) {
    std::string folder = std::move(stack.back());
    stack.pop_back();
    auto entries = TRY(list_dir(folder));
    for (const FsEntry& entry : entries) {
      remove_orphan_temp(folder, entry);
      // Research takes more names than the binder (".markdown", any case, "~"), on purpose:
      // its notes come from imports and clippings; links and special files never. vorin-mcp
      // does not walk research.
      if (!is_folder_or_regular_file(entry)) continue;
      if (starts_with(entry.name, ".") || ends_with(entry.name, kTmpSuffix)) continue;
      std::string path = join(folder, entry.name);
      if (entry.is_dir) {
        stack.push_back(std::move(path));
        continue;
      }
      std::string ext = lower_extension(entry.name);
      if (ext != "md" && ext != "markdown") continue;
      if (rescan_is_conflict_name(entry.name) || rescan_is_onedrive_copy(files_, folder, entry.name)) continue;
      add_document(path, index, false, entry.stamp);
    }
  }
  return {};
}

// Reads and parses every document on several threads; the outcomes are then
// taken in node order, so logs and fallbacks come out as a serial pass gives them.
void Pass::read_documents(const ProgressFn& progress) {
  std::vector<std::size_t> docs;
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    if (!nodes_[i].is_folder) docs.push_back(i);
  }
  std::vector<DocReadOutcome> outcomes(docs.size());
  // Records reused here are cheap to take; only the rest go to the reading threads.
  std::vector<std::size_t> to_read;
  std::atomic<std::size_t> done{0};
  for (std::size_t k = 0; k < docs.size(); ++k) {
    if (!reuse_document(nodes_[docs[k]])) {
      to_read.push_back(k);
      continue;
    }
    outcomes[k].ok = true;
    std::size_t now_done = done.fetch_add(1) + 1;
    if (progress) progress(now_done, docs.size());
  }
  // The documents to read go in batches of one folder each, so that a folder is
  // opened once per batch rather than once per file.
  constexpr std::size_t kBatch = 32;
  struct Batch {
    std::string_view folder;
    std::vector<std::size_t> ks;
  };
  std::vector<Batch> batches;
  std::unordered_map<std::string_view, std::size_t> open_batch;
  for (std::size_t k : to_read) {
    const std::string& path = nodes_[docs[k]].path;
    const auto slash = path.rfind('/');
    const std::string_view folder = slash == std::string::npos ? std::string_view() : std::string_view(path).substr(0, slash);
    auto [at, made] = open_batch.try_emplace(folder, batches.size());
    if (made || batches[at->second].ks.size() == kBatch) {
      at->second = batches.size();
      batches.push_back({folder, {}});
    }
    batches[at->second].ks.push_back(k);
  }
  parallel_for(batches.size(), kWarmWorkers, [&](std::size_t b) {
    const Batch& batch = batches[b];
    std::vector<std::string> names;
    std::vector<std::size_t> named;
    for (std::size_t k : batch.ks) {
      const ScanNode& node = nodes_[docs[k]];
      if (node.listed_stamp && node.listed_stamp->size > kDocumentReadCap) {
        outcomes[k] = too_large_outcome(files_, node.path);
        std::size_t now_done = done.fetch_add(1) + 1;
        if (progress) progress(now_done, docs.size());
        continue;
      }
      if (PrefetchedFile* ahead = prefetched_file(prefetched_, node.path, node.listed_stamp)) {
        outcomes[k] = read_document_at(files_, node.path, ahead);
        std::size_t now_done = done.fetch_add(1) + 1;
        if (progress) progress(now_done, docs.size());
        continue;
      }
      names.emplace_back(last_component(node.path));
      named.push_back(k);
    }
    if (names.empty()) return;
    const auto read_start = Clock::now();
    auto reads = project_files_read_regular_stamped_in(files_, batch.folder, names, kDocumentReadCap);
    for (std::size_t i = 0; i < named.size(); ++i) {
      const std::size_t k = named[i];
      outcomes[k] = document_outcome(files_, nodes_[docs[k]].path, std::move(reads[i]), read_start);
      std::size_t now_done = done.fetch_add(1) + 1;
      if (progress) progress(now_done, docs.size());
    }
  });
  for (std::size_t k = 0; k < docs.size(); ++k) {
    ScanNode& node = nodes_[docs[k]];
    DocReadOutcome& out = outcomes[k];
    if (node.reused) continue;
    if (out.ok) {
      node.text = std::move(out.text);
      node.doc = std::move(out.doc);
      node.has_id_line = out.has_id_line;
      node.read_stamp = out.stamp;
      node.vouched = out.vouched;
      continue;
    }
    // A file too large for a document stays so until it changes, which the watcher sees.
    if (!out.too_large) look_again_ = true;
    const std::string why =
        out.too_large ? kDocumentTooLargeText : app_error_text(files_, out.error);
    unreadable_.push_back(UnreadableFile{node.path, why});
    const StoredNode* prev = previous_at(node.path);
    if (prev && prev->doc()) {
      log_line(log_path(node.path) + ": " + why + "; keeping the last good version");
      node.doc = *prev->doc();
      node.stale = true;
    } else {
      log_line("skipped " + log_path(node.path) + (out.too_large ? ": " : " for now: ") + why);
      node.dropped = true;
    }
  }
}

bool Pass::reuse_document(ScanNode& node) const {
  if (!memo_ || !node.listed_stamp) return false;
  auto kept = memo_->documents.find(node.path);
  if (kept == memo_->documents.end() || !(kept->second.stamp == *node.listed_stamp)) return false;
  const StoredNode* prev = previous_at(node.path);
  const DocData* before = prev ? prev->doc() : nullptr;
  // The store's body is the one read only while it still has the hash of that read.
  if (!before || before->hash != kept->second.hash) return false;
  node.doc.meta = kept->second.meta;
  node.doc.body = before->body;
  node.doc.hash = kept->second.hash;
  node.doc.counts = kept->second.counts;
  node.has_id_line = kept->second.has_id_line;
  node.read_stamp = node.listed_stamp;
  node.vouched = true;
  node.reused = true;
  return true;
}

bool Pass::reread_reused(ScanNode& node) {
  if (!node.reused || !node.text.empty()) return true;
  if (node.is_folder) return true;  // a folder file's text is kept with its record
  DocReadOutcome out = read_document_at(files_, node.path);
  if (!out.ok || out.doc.hash != node.doc.hash || out.doc.meta != node.doc.meta) {
    look_again_ = true;
    return false;
  }
  node.text = std::move(out.text);
  return true;
}

RescanMemo Pass::remember_reads() {
  RescanMemo memo;
  memo.documents.reserve(nodes_.size());
  for (const ScanNode& node : nodes_) {
    if (node.dropped || node.stale || node.rewritten || !node.vouched || !node.read_stamp) continue;
    if (node.is_folder) {
      if (node.made_up || !node.folder_file) continue;
      memo.folder_files.emplace(node.path, MemoFolderFile{*node.read_stamp, node.text, *node.folder_file});
    } else if (node.reused) {
      auto kept = memo_->documents.extract(node.path);
      memo.documents.insert(std::move(kept));
    } else {
      memo.documents.emplace(node.path, MemoDocument{*node.read_stamp, node.doc.meta, node.doc.hash,
                                                     node.doc.counts, node.has_id_line});
    }
  }
  return memo;
}

std::optional<std::string> claim_of(const ScanNode& node) {
  const std::optional<std::string>* id = nullptr;
  if (node.is_folder) {
    if (node.folder_file) id = &node.folder_file->meta.id;
  } else {
    id = &node.doc.meta.id;
  }
  if (id && *id && is_safe_id(**id)) return **id;
  return std::nullopt;
}

// The path without its ".md", as a key that sorts as its components do: each "/"
// becomes a NUL, which sorts below every byte a name may hold.
std::string id_sort_key(std::string_view path) {
  std::string key(strip_md_suffix(path));
  std::replace(key.begin(), key.end(), '/', '\0');
  return key;
}

void Pass::assign_ids() {
  std::unordered_set<std::string> claimed;
  claimed.reserve(nodes_.size());
  std::vector<std::optional<std::string>> claims(nodes_.size());
  // Opening: the ids an earlier run gave files without writing them, where the files
  // still claim what they claimed then (a copy: its original's id, which it gives up).
  std::vector<std::optional<std::string>> recorded(nodes_.size());
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    if (nodes_[i].dropped) continue;
    claims[i] = claim_of(nodes_[i]);
    if (first_load_ && (recorded[i] = recorded_id(nodes_[i].path, claims[i]))) claims[i].reset();
    if (claims[i]) claimed.insert(*claims[i]);
  }
  struct Key {
    bool not_kept_in_place;
    std::string parts;
    std::size_t index;
  };
  std::vector<Key> keys;
  keys.reserve(nodes_.size());
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    if (nodes_[i].dropped) continue;
    bool in_place = false;
    if (claims[i] && previous_) {
      auto prev = previous_->nodes.find(*claims[i]);
      in_place = prev != previous_->nodes.end() && prev->second.path == nodes_[i].path;
    }
    keys.push_back({!in_place, id_sort_key(nodes_[i].path), i});
  }
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (a.not_kept_in_place != b.not_kept_in_place) return !a.not_kept_in_place;
    if (const int order = a.parts.compare(b.parts); order != 0) return order < 0;
    return a.index < b.index;
  });
  std::unordered_set<std::string> taken;
  taken.reserve(nodes_.size());
  auto unavailable = [&](std::string_view id) {
    std::string key(id);
    return claimed.count(key) > 0 || taken.count(key) > 0;
  };
  for (const Key& key : keys) {
    ScanNode& node = nodes_[key.index];
    const auto& claim = claims[key.index];
    bool own = false;
    if (claim && !taken.count(*claim)) {
      node.id = *claim;
      own = true;
    } else {
      const StoredNode* prev = previous_at(node.path);
      const auto& kept = recorded[key.index];
      if (prev && !claimed.count(prev->id) && !taken.count(prev->id) && is_safe_id(prev->id)) {
        node.id = prev->id;
      } else if (kept && !unavailable(*kept)) {
        node.id = *kept;
      } else if (!node.is_folder || node.folder_file) {
        node.id = new_object_id(unavailable);
      } else {
        node.id = derive_folder_id(node.path, unavailable);
      }
    }
    taken.insert(node.id);
    if (!own && !node.stale) adopt_id(node);
  }
}

bool Pass::is_settled(std::string_view rel) {
  if (first_load_) return true;
  auto entry = project_files_stat(files_, rel);
  if (!entry.ok() || !entry.value() || !entry.value()->modified) return false;
  const auto modified = *entry.value()->modified;
  // A time ahead of the clock tells nothing; the check of the bytes at the swap still holds.
  return modified > now_ || now_ - modified >= kAdoptSettleTime;
}

std::optional<std::string> Pass::recorded_id(const std::string& path, const std::optional<std::string>& claim) const {
  const auto found = pending_by_path_.find(path);
  if (found == pending_by_path_.end() || found->second->claim != claim) return std::nullopt;
  return found->second->id;
}

void Pass::defer_adoption(const ScanNode& node) {
  // The node's record still holds what its file claims: the new id goes in when written.
  deferred_.push_back({node.path, node.id, claim_of(node)});
}

void Pass::adopt_id(ScanNode& node) {
  std::string rel;
  std::string text;
  if (!reread_reused(node)) return defer_adoption(node);
  if (!node.is_folder) {
    // An empty file is one being written (or truncated to be rewritten): its writer's
    // next change brings it back.
    if (node.text.empty()) return;
    rel = node.path;
    if (node.has_id_line) {
      DocMeta meta = node.doc.meta;
      meta.id = node.id;
      text = render_front_matter(meta) + node.doc.body;
    } else {
      text = stamp_doc_id(node.text, node.id);
    }
  } else {
    if (!node.folder_file) return;  // no folder file: the derived id needs no write
    rel = join(node.path, kFolderFileName);
    if (rescan_has_id_line(node.text)) {
      FolderFile file = *node.folder_file;
      file.meta.id = node.id;
      text = write_folder_file(file);
    } else {
      text = prepend_id_line(node.text, node.id);
    }
  }
  // A file another program is still writing is left to it until it has been still
  // for a while, and replaced only while it holds the bytes read.
  if (!is_settled(rel)) {
    look_again_ = true;
    return defer_adoption(node);
  }
  auto written = project_files_write_recorded_if(files_, rel, text, node.text);
  if (!written.ok()) {
    log_line(log_path(rel) + " not adopted yet: " + app_error_text(files_, written.error()));
    look_again_ = true;
    return defer_adoption(node);
  }
  if (!written.value()) {
    look_again_ = true;  // changed since it was read: read again
    return defer_adoption(node);
  }
  log_line("adopted " + log_path(rel) + " as " + id_text(files_, node.id));
  node.text = std::move(text);
  node.rewritten = true;
  if (node.is_folder) {
    node.folder_file->meta.id = node.id;
  } else {
    node.doc.meta.id = node.id;
  }
}

void Pass::settle_orders() {
  for (ScanNode& node : nodes_) {
    if (!node.is_folder) continue;
    std::vector<std::size_t> children;
    for (std::size_t child : node.children) {
      if (!nodes_[child].dropped) children.push_back(child);
    }
    // Ids are unique in the store, so each listed id places at most one child.
    std::vector<ChildOrderKey> keys;
    keys.reserve(children.size());
    for (std::size_t child : children) keys.push_back({nodes_[child].id, last_component(nodes_[child].path)});
    static const std::vector<std::string> kNoOrder;
    std::vector<std::size_t> settled;
    settled.reserve(children.size());
    for (std::size_t k : binder_child_order(keys, node.folder_file ? node.folder_file->order : kNoOrder)) {
      settled.push_back(children[k]);
    }
    node.children = std::move(settled);
    if (!node.folder_file || node.made_up) {
      std::vector<std::string> order;
      for (std::size_t child : node.children) order.push_back(nodes_[child].id);
      if (!node.folder_file) {
        FolderFile file;
        file.meta.title = std::string(last_component(node.path));
        file.meta.id = node.id;
        node.folder_file = std::move(file);
        node.text.clear();
        node.made_up = true;
      }
      node.folder_file->order = std::move(order);
    }
  }
}

NodeStore Pass::assemble() {
  NodeStore store;
  store.root_id = nodes_[*manuscript_].id;
  store.nodes.reserve(nodes_.size());
  for (ScanNode& node : nodes_) {
    if (node.dropped) continue;
    StoredNode out;
    out.id = node.id;
    out.path = node.path;
    if (node.parent) out.parent = nodes_[*node.parent].id;
    out.in_trash = node.in_trash;
    out.children.reserve(node.children.size());
    for (std::size_t child : node.children) out.children.push_back(nodes_[child].id);
    if (node.is_folder) {
      FolderData folder{std::move(*node.folder_file), node.made_up};
      folder.file.meta.id = node.id;
      out.data = std::move(folder);
    } else {
      node.doc.meta.id = node.id;
      out.data = std::move(node.doc);
    }
    std::string id = out.id;
    store.nodes.emplace(std::move(id), std::move(out));
  }
  struct TrashKey {
    std::string folded;
    std::string id;
  };
  std::vector<TrashKey> trash;
  for (std::size_t index : trash_items_) {
    if (nodes_[index].dropped) continue;
    const StoredNode& node = store.nodes.at(nodes_[index].id);
    trash.push_back({to_lower_full(node_display_title(node)), node.id});
  }
  std::stable_sort(trash.begin(), trash.end(), [](const TrashKey& a, const TrashKey& b) { return a.folded < b.folded; });
  for (auto& item : trash) store.trash_roots.push_back(std::move(item.id));
  return store;
}

Result<ReconcileResult> Pass::run(const ProgressFn& progress) {
  TRY(walk_root_for_temps());
  if (first_load_) {
    TRY(ensure_binder_folders());
    // The fixed folders the walks below do not visit: a link there is logged here, once.
    for (std::string_view folder : {"templates", ".vorin", "_assets"}) TRY(is_folder(folder));
  }
  auto manuscript = TRY(project_files_stat(files_, "manuscript"));
  if (!manuscript) return AppError::not_found("manuscript/");
  list_ahead();
  // One node per listed entry at most: the nodes never move while the walk adds them.
  std::size_t listed = 0;
  for (const FolderListings* listings : {&ahead_, prefetched_ ? &prefetched_->listings : nullptr}) {
    if (!listings) continue;
    for (const auto& [folder, entries] : *listings) listed += entries.ok() ? entries.value().size() : 0;
  }
  nodes_.reserve(listed + 16);
  manuscript_ = *TRY(walk_binder_entry("manuscript", true, std::nullopt, false, std::nullopt));
  TRY(walk_trash());
  for (const auto& kind : builtin_codex_kind_roots()) TRY(add_codex_kind_root(kind));
  TRY(add_custom_kinds());
  if (first_load_) TRY(warn_stray_codex_entries());
  TRY(walk_research());
  read_documents(progress);
  stored_pending_ = read_pending_ids(files_);
  if (first_load_ && stored_pending_) {
    for (const PendingId& pending : *stored_pending_) pending_by_path_.try_emplace(pending.path, &pending);
  }
  assign_ids();
  // Kept before the store that holds them is in place.
  std::sort(deferred_.begin(), deferred_.end(),
            [](const PendingId& a, const PendingId& b) { return a.path < b.path; });
  store_pending_ids(files_, deferred_, stored_pending_);
  settle_orders();
  for (std::size_t index : roots_made_up_) nodes_[index].made_up = true;
  ReconcileResult result;
  result.memo = remember_reads();
  result.store = assemble();
  result.look_again = look_again_;
  result.unreadable = std::move(unreadable_);
  return result;
}

}  // namespace

bool is_skipped_entry(const ProjectFiles& files, std::string_view folder, const FsEntry& entry) {
  if (is_skipped_listed_entry(entry)) return true;
  // Only the app asks the folder whether a name is a OneDrive copy: the test needs the
  // project's sync-root state, which vorin-mcp does not establish.
  return !entry.is_dir && rescan_is_onedrive_copy(files, folder, entry.name);
}

Result<RescanDocumentRead> rescan_read_document(const ProjectFiles& files, const std::string& path) {
  DocReadOutcome out = read_document_at(files, path);
  if (!out.ok) return out.error;
  return RescanDocumentRead{std::move(out.doc), out.has_id_line, out.stamp, out.vouched};
}

std::string prepend_id_line(std::string_view text, std::string_view id) {
  std::string out = "id: ";
  out += id;
  out += '\n';
  out += text;
  return out;
}

std::string derive_folder_id(std::string_view path, const std::function<bool(std::string_view)>& is_taken) {
  const std::string key = to_lower_full(to_nfc(path));
  for (std::uint32_t attempt = 0;; ++attempt) {
    Blake3Hasher hasher;
    hasher.update("vorin folder id 1\n");
    hasher.update(key);
    if (attempt > 0) {
      unsigned char le[4] = {static_cast<unsigned char>(attempt), static_cast<unsigned char>(attempt >> 8),
                             static_cast<unsigned char>(attempt >> 16), static_cast<unsigned char>(attempt >> 24)};
      hasher.update("\n");
      hasher.update(le, 4);
    }
    auto h = hasher.finalize();
    std::string id;
    id += kIdFirstChars[h[0] % 22];
    for (int j = 1; j <= 7; ++j) id += kIdChars[h[j] % 32];
    if (!is_taken(id)) return id;
  }
}

Result<ReconcileResult> reconcile_tree(ProjectFiles& files, std::chrono::system_clock::time_point now,
                                       const NodeStore* previous, const ProgressFn& progress,
                                       RescanMemo* memo, OpenPrefetch* prefetched) {
  Pass pass(files, now, previous, memo, prefetched);
  return pass.run(progress);
}

}  // namespace vorin
