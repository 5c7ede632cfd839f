/*
 * Turns the contents of the conflict store into a list of conflicts, oldest first.
 * load_conflict_state takes one listing of names and hands each entry to one of three readers: for
 * a saved resolution, for a copy with a sidecar, or for a copy known by its name alone. The nodes
 * passed in let a copy follow its document to a new path or title. A failed read of the store, a
 * sidecar or a saved resolution fails the whole call, while a sidecar that reads but does not
 * parse drops only its own copy.
 */
#include "core/conflicts/conflict_listing.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/binder/file_names.hpp"
#include "core/conflicts/conflict_names.hpp"
#include "core/conflicts/conflict_store_names.hpp"
#include "core/conflicts/resolve_progress.hpp"
#include "core/history/history_restore.hpp"
#include "base/log_line.hpp"
#include "core/values/content_hash.hpp"
#include "platform/time/rfc3339.hpp"
#include "platform/unicode/normalization.hpp"

namespace vorin {

namespace {

// Keeps the parsed time beside the record, since date texts with different offsets do not sort by
// time.
struct Listed {
  ConflictInfo info;
  DateTime time;
};

std::string store_path(std::string_view name) { return join_rel_path(kConflictStore, name); }

// The title of a stored copy: the file name of its path, else the original
// name part of the stored name, else the stored name; a known node's title wins.
std::string copy_title(const ConflictNodes& nodes, const ConflictInfo& info, std::string_view stored) {
  std::string title(split_parent(info.path).second);
  if (title.empty()) {
    // With the id "x1", a stored name that begins "Scene.x1." gives "Scene".
    title = std::string(stored);
    if (auto parsed = parse_stored_copy_name(stored)) {
      std::size_t at = stored.find("." + parsed->id + ".");
      if (at != std::string_view::npos) title = std::string(stored.substr(0, at));
    }
  }
  if (info.doc_id) {
    if (const ConflictNode* node = conflict_node_by_id(nodes, *info.doc_id)) title = node->title;
  }
  return title;
}

// The record comes from the saved progress as it stands, title and path included; only the unread
// flag is worked out again. Text or a date that does not parse is an error here, not a skipped
// entry.
Result<std::optional<Listed>> list_saved_resolution(const ProjectFiles& files, const std::set<std::string>& names,
                                                    const std::string& name) {
  std::string text = TRY(project_files_read(files, store_path(name)));
  auto progress = read_progress(text);
  if (!progress.ok()) return AppError::invalid("the saved resolution does not read");
  auto time = parse_rfc3339(progress.value().info.found_at);
  if (!time) return AppError::invalid("the saved resolution date does not read");
  ConflictInfo info = progress.value().info;
  // With the copy gone from the store there is no notice left to read.
  if (!names.contains(info.id)) {
    info.notice_unread.reset();
  } else if (names.contains(info.id + ".json")) {
    auto sidecar = project_files_read(files, store_path(info.id + ".json"));
    // When the sidecar cannot be read, the flag keeps its saved value.
    if (sidecar.ok()) {
      if (notice_unread(files, names, info.id, sidecar.value())) {
        info.notice_unread = true;
      } else {
        info.notice_unread.reset();
      }
    }
  }
  return std::optional<Listed>(Listed{std::move(info), *time});
}

// An empty result means the copy is left out of the list, which differs from an error: that ends
// the listing.
Result<std::optional<Listed>> list_with_sidecar(const ProjectFiles& files, const ConflictNodes& nodes,
                                                const std::set<std::string>& names, const std::string& name) {
  std::string bytes = TRY(project_files_read(files, store_path(name + ".json")));
  auto sidecar = read_sidecar(bytes);
  if (!sidecar.ok()) {
    log_line(std::string(kConflictStore) + "/" + name + ".json unreadable");
    return std::optional<Listed>();
  }
  const Sidecar& s = sidecar.value();
  auto time = parse_rfc3339(s.found_at);
  if (!time) return std::optional<Listed>();
  ConflictInfo info;
  info.id = name;
  info.path = sidecar_target_path(nodes, s);
  // Taken from the recorded path, because the target path may be empty.
  info.kind = conflict_kind(s.path);
  info.source = s.source;
  info.owner = s.owner;
  info.cause = s.cause;
  // The recorded id wins. Without one the path is looked up: a document by its own path, a folder
  // file by its folder, so "a/_folder.yaml" asks for "a". Other kinds get no id.
  if (s.id) {
    info.doc_id = s.id;
  } else if (info.kind == ConflictKind::Doc) {
    info.doc_id = doc_id_by_path(nodes, info.path);
  } else if (info.kind == ConflictKind::Folder) {
    info.doc_id = doc_id_by_path(nodes, split_parent(info.path).first);
  }
  if (notice_unread(files, names, name, bytes)) info.notice_unread = true;
  return std::optional<Listed>(Listed{std::move(info), *time});
}

// With no sidecar, the id and the time come from the stored name and the remaining fields are
// fixed. The path stays empty when no node has the id.
std::optional<Listed> list_from_name(const ConflictNodes& nodes, const std::string& name,
                                     std::int32_t local_offset_seconds) {
  auto parsed = parse_stored_copy_name(name);
  if (!parsed) return std::nullopt;
  ConflictInfo info;
  info.id = name;
  info.kind = ConflictKind::Doc;
  info.source = ConflictSource::Vorin;
  info.owner = ConflictOwner::Other;
  info.cause = ConflictCause::Clash;
  if (const ConflictNode* node = conflict_node_by_id(nodes, parsed->id)) info.path = node->path;
  info.doc_id = parsed->id;
  // The name's seconds are unsigned. A value above the signed maximum would turn negative in the
  // cast and sort as the oldest, so it is capped first.
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  DateTime time;
  time.unix_seconds = static_cast<std::int64_t>(std::min(parsed->seconds, kMax));
  time.offset_seconds = local_offset_seconds;
  return Listed{std::move(info), time};
}

}  // namespace

// The pointer leads into `nodes` and holds only as long as that list is left unchanged.
const ConflictNode* conflict_node_by_id(const ConflictNodes& nodes, std::string_view id) {
  for (const ConflictNode& node : nodes)
    if (node.id == id) return &node;
  return nullptr;
}

std::optional<std::string> doc_id_by_path(const ConflictNodes& nodes, std::string_view path) {
  for (const ConflictNode& node : nodes)
    if (node.path == path) return node.id;
  return std::nullopt;
}

// Finds where the copy belongs now. If it was recorded at "a/x.md" and its id now sits at
// "b/x.md", the answer is "b/x.md". An empty answer means there is no target.
std::string sidecar_target_path(const ConflictNodes& nodes, const Sidecar& sidecar) {
  ConflictKind kind = conflict_kind(sidecar.path);
  if (!sidecar.id || (kind != ConflictKind::Doc && kind != ConflictKind::Folder)) return sidecar.path;
  if (const ConflictNode* node = conflict_node_by_id(nodes, *sidecar.id)) {
    // The id now belongs to the other kind of node, so a document copy must not point at a folder,
    // nor the reverse.
    if (node->is_folder != (kind == ConflictKind::Folder)) return {};
    return kind == ConflictKind::Doc ? node->path : join_rel_path(node->path, "_folder.yaml");
  }
  // The id is unknown here. The recorded path still serves unless a node with another id has taken
  // it, which would tie the copy to an unrelated document.
  std::string_view at = kind == ConflictKind::Folder ? split_parent(sidecar.path).first : sidecar.path;
  auto there = doc_id_by_path(nodes, at);
  if (!there || *there == *sidecar.id) return sidecar.path;
  return {};
}

// The marker file holds the hash of the sidecar as it was when the notice was read, so a sidecar
// with other bytes makes the notice unread again. A missing marker, a link or a failed read also
// counts as unread: a notice may show twice but is not lost.
bool notice_unread(const ProjectFiles& files, const std::set<std::string>& store_names,
                   std::string_view stored_name, std::string_view sidecar_bytes) {
  std::string marker = notice_name(stored_name);
  if (!store_names.contains(marker)) return true;
  std::string path = store_path(marker);
  auto link = project_files_is_link(files, path);
  if (!link.ok() || link.value()) return true;
  auto text = project_files_read(files, path);
  return !text.ok() || text.value() != content_hash(sidecar_bytes);
}

Result<std::vector<ConflictInfo>> load_conflict_state(const ProjectFiles& files, const ConflictNodes& nodes,
                                                      std::int32_t local_offset_seconds) {
  std::vector<ConflictInfo> result;
  // A store reached through a link lies outside the project: nothing of it is read.
  if (!TRY(is_safe_project_path(files, kConflictStore))) return AppError::invalid("unsafe conflict store");
  auto store = TRY(project_files_stat(files, kConflictStore));
  // No store yet means no conflicts, not an error.
  if (!store) return result;
  auto listing = TRY(project_files_list_names(files, kConflictStore));
  const std::set<std::string> names(listing.begin(), listing.end());

  std::vector<Listed> listed;
  for (const std::string& name : names) {
    if (name.starts_with(".notice-")) continue;
    if (name.starts_with(".resolve-") && name.ends_with(".json")) {
      auto saved = TRY(list_saved_resolution(files, names, name));
      if (saved) listed.push_back(std::move(*saved));
      continue;
    }
    // This copy is listed through its saved resolution; going on would list it twice.
    if (names.contains(resolve_file_name(name))) continue;
    // "x.md.json" is skipped when "x.md" is there, since the copy's own turn reads it.
    if (name.ends_with(".json") && names.contains(name.substr(0, name.size() - 5))) continue;
    std::optional<Listed> copy;
    if (names.contains(name + ".json")) {
      copy = TRY(list_with_sidecar(files, nodes, names, name));
    } else {
      copy = list_from_name(nodes, name, local_offset_seconds);
    }
    if (!copy) continue;
    copy->info.title = copy_title(nodes, copy->info, name);
    copy->info.path = to_nfc(copy->info.path);
    // Written from the parsed time, so copies with and without a sidecar show their dates in one
    // format.
    copy->info.found_at = format_rfc3339(copy->time, Fraction::Auto);
    listed.push_back(std::move(*copy));
  }

  // Equal times fall back to the id, which keeps the order the same from one listing to the next.
  std::stable_sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
    if (a.time.is_before(b.time)) return true;
    if (b.time.is_before(a.time)) return false;
    return a.info.id < b.info.id;
  });
  for (Listed& l : listed) result.push_back(std::move(l.info));
  return result;
}

}  // namespace vorin
