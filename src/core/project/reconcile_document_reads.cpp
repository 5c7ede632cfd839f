#include "core/project/reconcile_document_reads.hpp"

#include <unordered_map>

#include "base/utf8.hpp"
#include "core/binder/codex_kind_of_path.hpp"
#include "core/documents/document.hpp"
#include "core/documents/front_matter_split.hpp"
#include "core/files/read_within_cap.hpp"
#include "core/parallel/parallel_for.hpp"
#include "core/project/project_log_text.hpp"
#include "core/project/reconcile.hpp"
#include "core/project/rescan_links.hpp"
#include "core/project/warm_files.hpp"

namespace vorin {
namespace {

using Clock = std::chrono::system_clock;

// A file larger than a document can be: refused without reading it.
DocReadOutcome too_large_outcome(const ProjectFiles& files, const std::string& path) {
  DocReadOutcome out;
  out.error = AppError::io(project_files_abs_path(files, path).string(), OsError::custom(kFileTooLarge));
  out.too_large = true;
  return out;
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

}  // namespace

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

DocReadOutcome read_document_at(const ProjectFiles& files, const std::string& path,
                                PrefetchedFile* prefetched) {
  if (prefetched) {
    return document_outcome(files, path, std::move(prefetched->read.bytes), prefetched->read.stamp,
                            stamp_vouches_for_read(*prefetched->read.stamp, prefetched->read_start));
  }
  const auto read_start = Clock::now();
  return document_outcome(files, path, project_files_read_regular_stamped(files, path, kDocumentReadCap), read_start);
}

void read_documents_in_batches(const ProjectFiles& files, OpenPrefetch* prefetched,
                               const std::vector<ScanNode>& nodes, const std::vector<std::size_t>& docs,
                               const std::vector<std::size_t>& to_read, std::vector<DocReadOutcome>& outcomes,
                               const std::function<void()>& one_done) {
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
    const std::string& path = nodes[docs[k]].path;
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
      const ScanNode& node = nodes[docs[k]];
      if (node.listed_stamp && node.listed_stamp->size > kDocumentReadCap) {
        outcomes[k] = too_large_outcome(files, node.path);
        one_done();
        continue;
      }
      if (PrefetchedFile* ahead = prefetched_file(prefetched, node.path, node.listed_stamp)) {
        outcomes[k] = read_document_at(files, node.path, ahead);
        one_done();
        continue;
      }
      names.emplace_back(scan_last_component(node.path));
      named.push_back(k);
    }
    if (names.empty()) return;
    const auto read_start = Clock::now();
    auto reads = project_files_read_regular_stamped_in(files, batch.folder, names, kDocumentReadCap);
    for (std::size_t i = 0; i < named.size(); ++i) {
      const std::size_t k = named[i];
      outcomes[k] = document_outcome(files, nodes[docs[k]].path, std::move(reads[i]), read_start);
      one_done();
    }
  });
}

bool reuse_document(ScanNode& node, const RescanMemo* memo, const StoredNode* prev) {
  if (!memo || !node.listed_stamp) return false;
  auto kept = memo->documents.find(node.path);
  if (kept == memo->documents.end() || !(kept->second.stamp == *node.listed_stamp)) return false;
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

RescanMemo remember_reads(const std::vector<ScanNode>& nodes, RescanMemo* last) {
  RescanMemo memo;
  memo.documents.reserve(nodes.size());
  for (const ScanNode& node : nodes) {
    if (node.dropped || node.stale || node.rewritten || !node.vouched || !node.read_stamp) continue;
    if (node.is_folder) {
      if (node.made_up || !node.folder_file) continue;
      memo.folder_files.emplace(node.path, MemoFolderFile{*node.read_stamp, node.text, *node.folder_file});
    } else if (node.reused) {
      auto kept = last->documents.extract(node.path);
      memo.documents.insert(std::move(kept));
    } else {
      memo.documents.emplace(node.path, MemoDocument{*node.read_stamp, node.doc.meta, node.doc.hash,
                                                     node.doc.counts, node.has_id_line});
    }
  }
  return memo;
}

Result<RescanDocumentRead> rescan_read_document(const ProjectFiles& files, const std::string& path) {
  DocReadOutcome out = read_document_at(files, path);
  if (!out.ok) return out.error;
  return RescanDocumentRead{std::move(out.doc), out.has_id_line, out.stamp, out.vouched};
}

}  // namespace vorin
