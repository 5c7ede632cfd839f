#pragma once
// How a rescan reads its documents: each file's bytes (from the read-ahead
// while its stamp holds, else in batches of one folder each on several
// threads) parsed into a record, the records the last pass's memo still
// vouches for taken without a read, and the reads the next pass may reuse.

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/app_error.hpp"
#include "core/binder/node_store.hpp"
#include "core/files/project_files.hpp"
#include "core/project/open_prefetch.hpp"
#include "core/project/reconcile_scan_node.hpp"
#include "core/project/rescan_memo.hpp"

namespace vorin {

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

// The bytes the read-ahead took of the file, while its stamp is the one listed now.
PrefetchedFile* prefetched_file(OpenPrefetch* prefetched, const std::string& path,
                                const std::optional<FileStamp>& listed);

// Reads the document at `path`, from the read-ahead's bytes when given.
DocReadOutcome read_document_at(const ProjectFiles& files, const std::string& path,
                                PrefetchedFile* prefetched = nullptr);

// Reads the documents `nodes[docs[k]]` for each k of `to_read` into
// `outcomes[k]`, on several threads; `one_done` is called after each (from
// any of them).
void read_documents_in_batches(const ProjectFiles& files, OpenPrefetch* prefetched,
                               const std::vector<ScanNode>& nodes, const std::vector<std::size_t>& docs,
                               const std::vector<std::size_t>& to_read, std::vector<DocReadOutcome>& outcomes,
                               const std::function<void()>& one_done);

// Takes the last pass's record of the document (`previous`) while the memo's
// stamp and the store's body still hold; false when the file must be read.
bool reuse_document(ScanNode& node, const RescanMemo* memo, const StoredNode* previous);

// The reads of this pass that the next one may reuse; the entries of reused
// files move over from `last`.
RescanMemo remember_reads(const std::vector<ScanNode>& nodes, RescanMemo* last);

}  // namespace vorin
