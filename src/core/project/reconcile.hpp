#pragma once
// The rescan pass: rebuilds the binder store from the project folder. It walks
// "manuscript", "trash", the Codex kind folders and "research", reads every
// document and folder file, decides each node's id (writing adopted ids into
// files that lack one), settles every folder's child order and removes stale
// temporary files. It never moves, renames or deletes a document or folder and
// never writes a missing folder file.

#include <chrono>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/binder/node_store.hpp"
#include "core/project/unreadable_file.hpp"
#include "core/project/open_prefetch.hpp"
#include "core/project/rescan_memo.hpp"
#include "core/project/warm_files.hpp"
#include "core/files/project_files.hpp"

namespace vorin {

struct ReconcileResult {
  NodeStore store;
  bool look_again = false;  // a file failed to read or an adopted id failed to be written
  RescanMemo memo;          // the reads the next pass may reuse
  // The documents that did not read, in the order of the walk; each left as it is on disk.
  std::vector<UnreadableFile> unreadable;
};

// `previous` is the current store, or null when the project is being opened.
// Documents are read on up to 16 threads; `progress` hears of each one read.
// With `memo` (the last pass's), a file whose stamp is the one remembered is not
// read again: its record is taken from the memo and its body from `previous`
// (the memo's entries of such files move to the result's memo).
// With `prefetched` (while opening), listings and bytes of the read-ahead are used.
Result<ReconcileResult> reconcile_tree(ProjectFiles& files, std::chrono::system_clock::time_point now,
                                       const NodeStore* previous, const ProgressFn& progress = {},
                                       RescanMemo* memo = nullptr, OpenPrefetch* prefetched = nullptr);

// One document as the rescan reads it: its record (with the id the file itself
// claims), whether its front matter has an id line, and the stamp of the read with
// whether it may be remembered.
struct RescanDocumentRead {
  DocData doc;
  bool has_id_line = false;
  std::optional<FileStamp> stamp;
  bool vouched = false;
};
Result<RescanDocumentRead> rescan_read_document(const ProjectFiles& files, const std::string& path);

// The entries the binder and the Codex pass over: those of `is_skipped_listed_entry`
// (shared with vorin-mcp), and files that are OneDrive conflict copies within their folder.
bool is_skipped_entry(const ProjectFiles& files, std::string_view folder, const FsEntry& entry);

// "id: <id>\n" followed by the text unchanged.
std::string prepend_id_line(std::string_view text, std::string_view id);

// The stable id of a folder without a folder file, from its path (NFC, lower
// case); `is_taken` moves it on to the next attempt.
std::string derive_folder_id(std::string_view path, const std::function<bool(std::string_view)>& is_taken);

}  // namespace vorin
