#include "core/project/reconcile_id_adoption.hpp"

#include "base/log_line.hpp"
#include "core/binder/file_names.hpp"
#include "core/documents/doc_id_stamp.hpp"
#include "core/documents/document.hpp"
#include "core/project/project_log_text.hpp"
#include "core/project/reconcile.hpp"
#include "core/project/reconcile_document_reads.hpp"
#include "core/project/reconcile_ids.hpp"
#include "core/project/rescan_links.hpp"

namespace vorin {
namespace {

constexpr std::string_view kFolderFileName = "_folder.yaml";

std::string log_path(const IdAdoption& a, std::string_view rel) { return project_files_name_key(a.files, rel); }

// Reads a reused document's bytes for a write; false (look again) when they changed.
bool reread_reused(IdAdoption& a, ScanNode& node) {
  if (!node.reused || !node.text.empty()) return true;
  if (node.is_folder) return true;  // a folder file's text is kept with its record
  DocReadOutcome out = read_document_at(a.files, node.path);
  if (!out.ok || out.doc.hash != node.doc.hash || out.doc.meta != node.doc.meta) {
    a.look_again = true;
    return false;
  }
  node.text = std::move(out.text);
  return true;
}

// True when the file has not changed for kAdoptSettleTime (always while opening).
bool is_settled(IdAdoption& a, std::string_view rel) {
  if (a.first_load) return true;
  auto entry = project_files_stat(a.files, rel);
  if (!entry.ok() || !entry.value() || !entry.value()->modified) return false;
  const auto modified = *entry.value()->modified;
  // A time ahead of the clock tells nothing; the check of the bytes at the swap still holds.
  return modified > a.now || a.now - modified >= kAdoptSettleTime;
}

// The node keeps an id its file does not carry yet: kept in the pending record.
void defer_adoption(IdAdoption& a, const ScanNode& node) {
  // The node's record still holds what its file claims: the new id goes in when written.
  a.deferred.push_back({node.path, node.id, scan_node_claim(node)});
}

}  // namespace

void adopt_id(IdAdoption& a, ScanNode& node) {
  std::string rel;
  std::string text;
  if (!reread_reused(a, node)) return defer_adoption(a, node);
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
    rel = join_rel_path(node.path, kFolderFileName);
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
  if (!is_settled(a, rel)) {
    a.look_again = true;
    return defer_adoption(a, node);
  }
  auto written = project_files_write_recorded_if(a.files, rel, text, node.text);
  if (!written.ok()) {
    log_line(log_path(a, rel) + " not adopted yet: " + app_error_text(a.files, written.error()));
    a.look_again = true;
    return defer_adoption(a, node);
  }
  if (!written.value()) {
    a.look_again = true;  // changed since it was read: read again
    return defer_adoption(a, node);
  }
  log_line("adopted " + log_path(a, rel) + " as " + id_text(a.files, node.id));
  node.text = std::move(text);
  node.rewritten = true;
  if (node.is_folder) {
    node.folder_file->meta.id = node.id;
  } else {
    node.doc.meta.id = node.id;
  }
}

}  // namespace vorin
