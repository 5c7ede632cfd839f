/*
 * Recognises copies that sync tools leave beside a file and moves them into the conflict store,
 * each with a JSON sidecar that records where it belongs. store_conflict_copies drives the work:
 * conflict_original decides for each path, make_sidecar gathers the ids, then the sidecar is
 * written and the copy renamed. That order matters, because the sidecar may need the id read from
 * the copy at its old path. No state is kept between calls; the disk and the ConflictContext
 * passed in decide everything.
 */
#include "core/conflicts/conflict_copies.hpp"

#include <set>

#include "core/binder/file_names.hpp"
#include "core/conflicts/conflict_names.hpp"
#include "core/conflicts/conflict_store_names.hpp"
#include "core/conflicts/sidecar.hpp"
#include "base/log_line.hpp"
#include "core/documents/doc_id_stamp.hpp"
#include "platform/random/random.hpp"
#include "platform/time/rfc3339.hpp"
#include "platform/unicode/normalization.hpp"

namespace vorin {

namespace {

// A missing file, a failed read and a file without an id all give nothing, so callers cannot tell
// them apart and must treat the id as merely unknown.
std::optional<std::string> file_id(const ProjectFiles& files, std::string_view path) {
  auto bytes = project_files_read_opt(files, path);
  if (!bytes.ok() || !bytes.value()) return std::nullopt;
  return read_file_id(path, *bytes.value());
}

// A failed stat counts as absent, and so does a directory.
bool is_existing_file(const ProjectFiles& files, std::string_view path) {
  auto entry = project_files_stat(files, path);
  return entry.ok() && entry.value() && !entry.value()->is_dir;
}

// Writes 16 random bytes as 32 lowercase hex digits, high half first: the byte 0xa7 becomes "a7".
std::string random_identity() {
  unsigned char bytes[16];
  random_fill(bytes, sizeof bytes);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

// Must run while the copy still stands at `copy_path`, since its id may have to be read from
// there.
Sidecar make_sidecar(const ProjectFiles& files, std::string_view copy_path, const ConflictOriginal& original,
                     std::int64_t scan_seconds, const ConflictContext& context) {
  Sidecar sidecar;
  // File systems may give the same name in composed or decomposed form; one form lets recorded
  // paths compare byte by byte.
  sidecar.path = to_nfc(original.path);
  sidecar.source = original.source;
  // The time of the scan that found the copy, in whole seconds, not the time the copy was made.
  sidecar.found_at = format_rfc3339(utc_date_time(scan_seconds), Fraction::None, true);
  ConflictKind kind = conflict_kind(original.path);
  if (kind == ConflictKind::Doc || kind == ConflictKind::Folder) {
    // The original's id comes first. The copy is asked only when the original gives none, for
    // instance because it is gone.
    sidecar.id = file_id(files, original.path);
    if (!sidecar.id) sidecar.id = file_id(files, copy_path);
  }
  sidecar.cause = ConflictCause::Clash;
  // The parent of "a/b.md" is the id in "a/_folder.yaml". At the top of the project there is no
  // such folder, so the project id stands in, and an empty project id leaves the field absent.
  std::string_view folder = split_parent(original.path).first;
  if (folder.empty()) {
    if (!context.project_id.empty()) sidecar.parent_id = context.project_id;
  } else {
    sidecar.parent_id = file_id(files, join_rel_path(folder, "_folder.yaml"));
  }
  sidecar.identity = random_identity();
  return sidecar;
}

void log_not_moved(std::string_view path, const AppError& error, const ConflictContext& context) {
  log_line("conflict copy " + conflict_log_path(path, context.redact_logs) +
           " not moved: " + app_error_text(error, context.redact_logs));
}

}  // namespace

std::string conflict_log_path(std::string_view path, bool redact_logs) {
  return redact_logs ? redacted_path_text(path) : project_files_display_path(path);
}

// The Syncthing and Dropbox forms are settled by the name alone, so the answer may name an
// original that does not exist. Only the OneDrive form looks at the disk.
std::optional<ConflictOriginal> conflict_original(const ProjectFiles& files, std::string_view path,
                                                  const ConflictContext& context) {
  if (has_hidden_component(path)) return std::nullopt;
  auto [folder, name] = split_parent(path);
  if (auto named = conflict_copy_original(name))
    return ConflictOriginal{conflict_source(named->form), join_rel_path(folder, named->original)};
  if (!files.in_synced_folder || context.redact_logs) return std::nullopt;
  // The first candidate that passes wins. A ".md" candidate whose id is missing on either side, or
  // differs, does not end the search; the next one is tried.
  for (const std::string& candidate : onedrive_candidates(name)) {
    std::string candidate_path = join_rel_path(folder, candidate);
    if (conflict_kind(candidate_path) == ConflictKind::Other || !is_existing_file(files, candidate_path)) continue;
    if (!candidate.ends_with(".md")) return ConflictOriginal{ConflictSource::OneDrive, candidate_path};
    auto original_id = file_id(files, candidate_path);
    auto copy_id = file_id(files, path);
    if (original_id && copy_id && *original_id == *copy_id)
      return ConflictOriginal{ConflictSource::OneDrive, candidate_path};
  }
  return std::nullopt;
}

// A name that also fits a Syncthing or Dropbox form answers false, because conflict_original tries
// those first.
bool is_onedrive_conflict_copy(const ProjectFiles& files, std::string_view folder, std::string_view file_name,
                               const ConflictContext& context) {
  // Names without candidates leave here, before any file is read.
  if (onedrive_candidates(file_name).empty()) return false;
  auto original = conflict_original(files, join_rel_path(folder, file_name), context);
  return original && original->source == ConflictSource::OneDrive;
}

// Each path is handled on its own: a failure logs it and goes on with the next, so earlier moves
// stand.
std::vector<std::string> store_conflict_copies(ProjectFiles& files, const std::vector<std::string>& paths,
                                               std::int64_t scan_seconds, const ConflictContext& context) {
  std::vector<std::string> moved;
  for (const std::string& path : paths) {
    // The name decides first: only a copy's path is asked of the disk.
    auto original = conflict_original(files, path, context);
    if (!original) continue;
    // The path may have vanished since it was reported, or be a directory; neither is logged.
    auto entry = project_files_stat(files, path);
    if (!entry.ok() || !entry.value() || entry.value()->is_dir) continue;
    if (auto made = project_files_create_dir_all(files, kConflictStore); !made.ok()) {
      log_not_moved(path, made.error(), context);
      continue;
    }
    // Listed anew for each copy, so the names stored earlier in this loop are seen. All copies of
    // one call share `scan_seconds`, so two copies of one original could otherwise be given the
    // same stored name.
    auto listing = project_files_list_names(files, kConflictStore);
    if (!listing.ok()) {
      log_not_moved(path, listing.error(), context);
      continue;
    }
    std::set<std::string> names(listing.value().begin(), listing.value().end());
    std::string stored = stored_copy_name(names, split_parent(original->path).second, original->source,
                                          scan_seconds);
    std::string stored_path = join_rel_path(kConflictStore, stored);
    Sidecar sidecar = make_sidecar(files, path, *original, scan_seconds, context);
    // Were the copy moved first, a stop in between would leave it in the store with nothing but
    // its name to tell its origin.
    if (auto written = project_files_write_recorded(files, stored_path + ".json", sidecar_text(sidecar));
        !written.ok()) {
      log_not_moved(path, written.error(), context);
      continue;
    }
    if (auto renamed = project_files_rename(files, path, stored_path); !renamed.ok()) {
      log_not_moved(path, renamed.error(), context);
      continue;
    }
    log_line("sync conflict copy " + conflict_log_path(path, context.redact_logs) + " moved to " +
             conflict_log_path(stored_path, context.redact_logs));
    // Reached only after the rename, so callers never announce a copy that stayed in place.
    moved.push_back(path);
  }
  return moved;
}

std::vector<std::string> record_conflict_notices(ProjectFiles& files, std::string_view project_id,
                                                 const std::vector<std::string>& paths,
                                                 std::chrono::system_clock::time_point now) {
  // The cast drops the fraction: 1500 ms after the epoch gives 1.
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
  return store_conflict_copies(files, paths, seconds, ConflictContext{std::string(project_id), files.redact_logs});
}

}  // namespace vorin
