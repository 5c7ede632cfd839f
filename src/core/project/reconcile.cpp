/*
 * Builds a fresh NodeStore from the project's files. A pass first walks the manuscript, trash,
 * codex and research folders into one flat list of nodes linked by index, reading folder files on
 * the way; it then reads the documents, assigns ids, settles the orders and assembles the store. A
 * folder that cannot be listed fails the whole pass, while a single unreadable file falls back to
 * its last good version where the previous store has one. Files whose stamps match the memo need
 * not be read again.
 */
#include "core/project/reconcile.hpp"

#include <algorithm>
#include <atomic>
#include <unordered_map>

#include "base/log_line.hpp"
#include "core/binder/file_names.hpp"
#include "core/binder/walk_filter.hpp"
#include "core/binder/codex_kind_folder.hpp"
#include "core/binder/codex_kind_of_path.hpp"
#include "core/documents/doc_id_stamp.hpp"
#include "core/documents/document.hpp"
#include "core/files/disk_fs.hpp"
#include "core/files/read_within_cap.hpp"
#include "core/project/folder_listings.hpp"
#include "core/project/pending_ids.hpp"
#include "core/project/project_hooks.hpp"
#include "core/project/project_log_text.hpp"
#include "core/project/rescan_links.hpp"
#include "base/utf8.hpp"
#include "core/project/reconcile_assemble.hpp"
#include "core/project/reconcile_document_reads.hpp"
#include "core/project/reconcile_id_adoption.hpp"
#include "core/project/reconcile_ids.hpp"
#include "core/project/reconcile_orders.hpp"
#include "core/project/reconcile_scan_node.hpp"

namespace vorin {

namespace {

using Clock = std::chrono::system_clock;

constexpr std::string_view kFolderFileName = "_folder.yaml";
// Why a file over kDocumentReadCap is not read.
const std::string kDocumentTooLargeText =
    "larger than " + std::to_string(kDocumentReadCap / (1024 * 1024)) + " MB, too large for a document";

// substr clamps to the text's length, so a text shorter than the prefix simply compares unequal.
bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool ends_with(std::string_view text, std::string_view suffix) {
  // The length test must come first: the subtraction is unsigned and would wrap for a short text,
  // making substr throw.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string join(std::string_view folder, std::string_view name) { return join_rel_path(folder, name); }

// Takes what follows the last dot, so "Notes.v2.MD" gives "md"; a name without a dot, or ending in
// one, gives an empty text. Only ASCII letters are lowered.
std::string lower_extension(std::string_view name) {
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  std::string ext(name.substr(dot + 1));
  for (char& c : ext) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return ext;
}

// The listed entry of that name, if any (entries come sorted by their names' bytes).
const FsEntry* find_entry(const std::vector<FsEntry>& entries, std::string_view name) {
  auto it = std::lower_bound(entries.begin(), entries.end(), name,
                             [](const FsEntry& entry, std::string_view key) { return entry.name < key; });
  // lower_bound gives the first name not less than the key, which may be another name, so equality
  // is checked as well.
  return it != entries.end() && it->name == name ? &*it : nullptr;
}

// The state of one pass, made by reconcile_tree and used for one run. It borrows the previous
// store, the memo and the prefetched files, which must outlive it, and the previous store must not
// change meanwhile, as the path index points into it. Having no previous store is what makes a
// pass a first load: only then are the manuscript and trash folders made, stray entries logged and
// recorded ids looked up.
class Pass {
 public:
  Pass(ProjectFiles& files, Clock::time_point now, const NodeStore* previous, RescanMemo* memo,
       OpenPrefetch* prefetched)
      : files_(files),
        now_(now),
        previous_(previous),
        memo_(memo),
        prefetched_(prefetched),
        first_load_(previous == nullptr),
        adoption_{files, now, previous == nullptr} {
    if (previous_) {
      prev_by_path_.reserve(previous_->nodes.size());
      // The keys are views of the nodes' own path strings, so nothing is copied. If two nodes
      // shared a path, the first one met would stay.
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
  // The id the pending record keeps for a node at the path while its file claims `claim`.
  std::optional<std::string> recorded_id(const std::string& path, const std::optional<std::string>& claim) const;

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
  // Set when a file could not be taken but may be readable soon. It leaves the pass as
  // `look_again`, which project_rescan stores as a pending rescan for the poller.
  bool look_again_ = false;
  std::vector<UnreadableFile> unreadable_;
  std::unordered_map<std::string_view, const StoredNode*> prev_by_path_;  // into *previous_
  // Parents, children, trash items and made-up roots all refer to nodes by their index here, so
  // entries are added at the end and not erased or reordered during the walk.
  std::vector<ScanNode> nodes_;
  std::optional<std::vector<PendingId>> stored_pending_;  // as the record held it (none: unreadable)
  std::unordered_map<std::string_view, const PendingId*> pending_by_path_;  // into *stored_pending_, opening only
  std::optional<std::size_t> manuscript_;
  std::vector<std::size_t> trash_items_;
  // The codex kind roots and the research root, which get their id and title from the code and not
  // from a folder file.
  std::vector<std::size_t> roots_made_up_;
  IdAdoption adoption_;
};


Result<bool> Pass::is_folder(std::string_view rel) {
  // An absent folder answers false, but a failed stat ends the pass, so that a folder that cannot
  // be reached is not taken for an empty one.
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

// Touches only files with the temporary suffix and a known modification time. A failed removal is
// logged and does not fail the pass.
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
  // Asks this pass's own listings first, then those made while opening. A listing that failed
  // ahead is returned as that failure and is not tried again; a folder in neither is listed now.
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
  // Cleans the root's own files. A failure to list the root fails the pass, whereas the extra
  // folders below are passed over on failure, as the tree does not depend on them.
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
    // Asks only whether something has that name. A file or link there is not replaced, and nothing
    // is made.
    if (!entry) TRY(project_files_create_dir_all(files_, folder));
  }
  return {};
}

// Fills a folder node from its folder file, trying the memo, then the read made ahead, then the
// disk. If reading or parsing fails, the node takes the last good version from the previous store,
// or stays without a folder file so that its name is used.
void Pass::scan_folder_file(ScanNode& node, const FsEntry* listed) {
  std::string rel = join(node.path, kFolderFileName);
  if (!listed) return;  // no folder file: nothing to keep
  // Only a regular file gives a stamp here; without one the memo is not asked.
  if (listed->is_file) node.listed_stamp = listed->stamp;
  if (memo_ && node.listed_stamp) {
    auto kept = memo_->folder_files.find(node.path);
    // An equal stamp means the file is taken as unchanged, so text and parsed form come from the
    // memo and nothing is read.
    if (kept != memo_->folder_files.end() && kept->second.stamp == *node.listed_stamp) {
      node.text = kept->second.text;
      node.folder_file = kept->second.file;
      node.read_stamp = node.listed_stamp;
      node.vouched = true;
      node.reused = true;
      return;
    }
  }
  // Noted before the read, because stamp_vouches_for_read weighs the file's stamp against this
  // moment. A file read ahead brings its own earlier start, which has to replace this one.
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
    // The file went away between the listing and the read. That is no error, and it asks for no
    // second look.
    if (!read.value()) return;  // no folder file: nothing to keep
    auto parsed = read_folder_file(read.value()->bytes);
    if (parsed.ok()) {
      node.read_stamp = read.value()->stamp;
      node.vouched = node.read_stamp && stamp_vouches_for_read(*node.read_stamp, read_start);
      node.text = std::move(read.value()->bytes);
      node.folder_file = std::move(parsed).value();
      return;
    }
    // A parse error does not know its file, so the path is added here; a read error is passed on
    // as it came.
    error = project_error_with_path(files_, rel, parsed.error().text());
  } else {
    error = read.error();
  }
  look_again_ = true;
  node.stale = true;
  const StoredNode* prev = previous_at(node.path);
  // A made-up folder file was never read from disk, so it does not count as a last good version.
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
  // Linked by index, not by reference, since adding a node can move the others when the list
  // grows.
  if (parent) nodes_[*parent].children.push_back(index);
  return index;
}

Result<std::optional<std::size_t>> Pass::walk_binder_entry(const std::string& path, bool is_folder,
                                                           std::optional<std::size_t> parent, bool in_trash,
                                                           std::optional<FileStamp> stamp) {
  // A document only becomes a node for now; its text is read later, in read_documents.
  if (!is_folder) return std::optional<std::size_t>(add_document(path, parent, in_trash, stamp));
  // A folder that cannot be listed fails the pass (vorin-mcp shows it empty instead).
  auto entries = TRY(list_dir(path));
  ScanNode folder;
  folder.parent = parent;
  folder.path = path;
  folder.is_folder = true;
  folder.in_trash = in_trash;
  scan_folder_file(folder, find_entry(entries, kFolderFileName));
  // The folder's node is added before its entries are walked, so the children have an index to
  // name as parent, and a parent stands before its children in the list.
  std::size_t index = add_node(std::move(folder));
  if (parent) nodes_[*parent].children.push_back(index);
  for (const FsEntry& entry : entries) {
    // Done before the skip test, so that a temporary is cleaned up even though it never becomes a
    // node.
    remove_orphan_temp(path, entry);
    if (is_skipped_entry(files_, path, entry)) {
      log_passed_over(path, entry);
      continue;
    }
    // The entry adds itself to this folder's children. An error anywhere below is passed up and
    // fails the whole pass.
    TRY(walk_binder_entry(join(path, entry.name), entry.is_dir, index, in_trash, entry.stamp));
  }
  return std::optional<std::size_t>(index);
}

Status Pass::walk_trash() {
  // Without a trash folder there are simply no trash items.
  if (!TRY(is_folder("trash"))) return {};
  auto entries = TRY(list_dir("trash"));
  for (const FsEntry& entry : entries) {
    remove_orphan_temp("trash", entry);
    if (is_skipped_entry(files_, "trash", entry)) {
      log_passed_over("trash", entry);
      continue;
    }
    // Trash items get no parent, and the trash folder itself gets no node; their indexes are
    // collected for assemble_store instead.
    auto made = TRY(walk_binder_entry(join("trash", entry.name), entry.is_dir, std::nullopt, true, entry.stamp));
    if (made) trash_items_.push_back(*made);
  }
  return {};
}

// Adds the root node of one codex kind with the id and title the kind defines. The node exists
// even when its folder does not, so an absent folder gives an empty kind and not a lost one.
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

// Flattens the kind's folder: subfolders are walked but get no node, so a document two folders
// down is still a direct child of `root`.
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
      // Hidden names and temporaries are passed over silently, and the rest is logged on the first
      // load only, so that repeated rescans do not fill the log.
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
  // Decides from the names in the listing which folders are custom kinds; each then gets a root in
  // the same way as a built-in kind.
  const auto kinds = custom_kind_folders_in(TRY(list_dir("codex/custom")));
  for (const auto& kind : kinds) TRY(add_codex_kind_root(custom_codex_kind_root(kind)));
  return {};
}

// Only logs what the codex walks leave out; it adds no nodes and changes no files.
Status Pass::warn_stray_codex_entries() {
  if (TRY(is_folder("codex"))) {
    auto entries = TRY(list_dir("codex"));
    for (const FsEntry& entry : entries) {
      std::string path = join("codex", entry.name);
      // Stays false for files, so a document lying directly in the codex folder is reported too.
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

// Adds the Research root with a fixed id and title, then gathers the notes below it at any depth
// as its direct children. Subfolders get no node.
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
  // Comes after the root was added, so Research is there even when the project has no such folder.
  if (!TRY(is_folder("research"))) return {};
  // Keeps the folders still to be walked. The last one pushed is taken first, so all files of a
  // folder are added before any of its subfolders is entered.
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
      // Decided before the extension is looked at, so a folder named "old.md" is walked and not
      // taken for a note.
      if (entry.is_dir) {
        stack.push_back(std::move(path));
        continue;
      }
      std::string ext = lower_extension(entry.name);
      if (ext != "md" && ext != "markdown") continue;
      // Conflict copies and names kept out of the tree do not become notes.
      if (rescan_is_conflict_name(entry.name) || is_kept_out_of_tree(files_, folder, entry.name)) continue;
      add_document(path, index, false, entry.stamp);
    }
  }
  return {};
}

// Reads and parses every document on several threads; the outcomes are then
// taken in node order, so logs and fallbacks come out as a serial pass gives them.
void Pass::read_documents(const ProgressFn& progress) {
  // Three lists work together: `docs` holds node indexes, `outcomes` runs parallel to it, and
  // `to_read` holds positions in `docs`, not node indexes. If nodes 1 and 3 are documents and node
  // 1 is reused, `docs` is 1, 3 and `to_read` is 1, which means node 3.
  std::vector<std::size_t> docs;
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    if (!nodes_[i].is_folder) docs.push_back(i);
  }
  std::vector<DocReadOutcome> outcomes(docs.size());
  // Records reused here are cheap to take; only the rest go to the reading threads.
  std::vector<std::size_t> to_read;
  // Atomic because the callback given to the threaded read raises it too. Reused documents count
  // at once, so progress still runs towards the full number of documents.
  std::atomic<std::size_t> done{0};
  for (std::size_t k = 0; k < docs.size(); ++k) {
    if (!reuse_document(nodes_[docs[k]], memo_, previous_at(nodes_[docs[k]].path))) {
      to_read.push_back(k);
      continue;
    }
    outcomes[k].ok = true;
    std::size_t now_done = done.fetch_add(1) + 1;
    if (progress) progress(now_done, docs.size());
  }
  read_documents_in_batches(files_, prefetched_, nodes_, docs, to_read, outcomes, [&] {
    std::size_t now_done = done.fetch_add(1) + 1;
    if (progress) progress(now_done, docs.size());
  });
  for (std::size_t k = 0; k < docs.size(); ++k) {
    ScanNode& node = nodes_[docs[k]];
    DocReadOutcome& out = outcomes[k];
    // A reused node already has its content from reuse_document; its outcome holds nothing to take
    // over.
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
    // Recorded even when the last good version is shown, so the list tells which files on disk
    // could not be taken.
    unreadable_.push_back(UnreadableFile{node.path, why});
    const StoredNode* prev = previous_at(node.path);
    if (prev && prev->doc()) {
      log_line(log_path(node.path) + ": " + why + "; keeping the last good version");
      // Copied, not moved: the previous store stays in use if the pass fails, and is compared with
      // the new one if it succeeds.
      node.doc = *prev->doc();
      node.stale = true;
    } else {
      log_line("skipped " + log_path(node.path) + (out.too_large ? ": " : " for now: ") + why);
      // Marked and not erased, since erasing it would shift the indexes that parents and other
      // lists hold.
      node.dropped = true;
    }
  }
}

std::optional<std::string> Pass::recorded_id(const std::string& path, const std::optional<std::string>& claim) const {
  const auto found = pending_by_path_.find(path);
  // The record applies only while the file makes the same claim as when it was written; two absent
  // claims count as equal. If the file's id line has changed since, the recorded id is not used.
  if (found == pending_by_path_.end() || found->second->claim != claim) return std::nullopt;
  return found->second->id;
}

// The order of the steps matters: ids are assigned after the documents are read, because a
// document's own id claim comes from its text, and the store is assembled last, from nodes whose
// ids and orders are settled.
Result<ReconcileResult> Pass::run(const ProgressFn& progress) {
  TRY(walk_root_for_temps());
  if (first_load_) {
    TRY(ensure_binder_folders());
    // The fixed folders the walks below do not visit: a link there is logged here, once.
    for (std::string_view folder : {"templates", ".vorin", "_assets"}) TRY(is_folder(folder));
  }
  // On a rescan the folder is not made again. If it is gone, the pass fails and project_rescan
  // keeps the current view, instead of the manuscript turning up empty.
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
  // Given as a folder whatever the disk holds, so a manuscript that is no folder fails at its
  // listing. For a folder the walk always gives an index.
  manuscript_ = *TRY(walk_binder_entry("manuscript", true, std::nullopt, false, std::nullopt));
  TRY(walk_trash());
  for (const auto& kind : builtin_codex_kind_roots()) TRY(add_codex_kind_root(kind));
  TRY(add_custom_kinds());
  if (first_load_) TRY(warn_stray_codex_entries());
  TRY(walk_research());
  read_documents(progress);
  // Read before store_pending_ids below, which is given the old record next to the new list.
  stored_pending_ = read_pending_ids(files_);
  if (first_load_ && stored_pending_) {
    // If a path is recorded twice, the first record counts. The index points into
    // `stored_pending_`, which therefore must not change from here on.
    for (const PendingId& pending : *stored_pending_) pending_by_path_.try_emplace(pending.path, &pending);
  }
  IdHistory history{previous_, [this](std::string_view path) { return previous_at(path); }, {}};
  // A rescan leaves this unset, as it has the previous store to find ids in.
  if (first_load_) history.recorded = [this](const std::string& path, const std::optional<std::string>& claim) {
    return recorded_id(path, claim);
  };
  assign_ids(nodes_, history, [this](ScanNode& node) { adopt_id(adoption_, node); });
  // Kept before the store that holds them is in place.
  std::sort(adoption_.deferred.begin(), adoption_.deferred.end(),
            [](const PendingId& a, const PendingId& b) { return a.path < b.path; });
  // The list was sorted by path, so the same set of ids gives the same order from pass to pass,
  // however the nodes were met.
  store_pending_ids(files_, adoption_.deferred, stored_pending_);
  settle_orders(nodes_);
  // Set once more after the id and order steps, which work on the nodes themselves, so that
  // assemble_store sees these roots as made up.
  for (std::size_t index : roots_made_up_) nodes_[index].made_up = true;
  ReconcileResult result;
  result.memo = remember_reads(nodes_, memo_);
  result.store = assemble_store(nodes_, *manuscript_, trash_items_);
  // Either a file that could not be read or an id that could not be settled yet is enough to ask
  // for another pass.
  result.look_again = look_again_ || adoption_.look_again;
  result.unreadable = std::move(unreadable_);
  return result;
}

}  // namespace

bool is_skipped_entry(const ProjectFiles& files, std::string_view folder, const FsEntry& entry) {
  // The test on the listed entry alone comes first, as it needs nothing from the project; folders
  // are not put to the second test.
  if (is_skipped_listed_entry(entry)) return true;
  // Only the app asks the folder whether a name is a OneDrive copy: the test needs the
  // project's sync-root state, which vorin-mcp does not establish.
  return !entry.is_dir && is_kept_out_of_tree(files, folder, entry.name);
}

// Without `previous` the pass counts as the first load. `memo` and `prefetched` may be null too,
// in which case files are read and folders listed afresh. What is passed in must stay in place
// until the call returns.
Result<ReconcileResult> reconcile_tree(ProjectFiles& files, std::chrono::system_clock::time_point now,
                                       const NodeStore* previous, const ProgressFn& progress,
                                       RescanMemo* memo, OpenPrefetch* prefetched) {
  Pass pass(files, now, previous, memo, prefetched);
  return pass.run(progress);
}

}  // namespace vorin
