/*
 * Turns a tree of ImportedNode into files and folders of the new project, holding the text files
 * in the ImportWriteContext and writing them in batches. import_tree walks the nodes depth first,
 * gives each one a new id, creates folders on disk at once and queues documents through
 * import_write_text. A folder's own file is queued after its children, because it lists their ids.
 * Files can still be queued when import_tree returns, so the caller has to finish with
 * import_write_pending.
 */
#include "core/import/import_tree_write.hpp"

#include "core/assets/asset_relative_path.hpp"
#include "core/binder/file_names.hpp"
#include "core/binder/folder_file.hpp"
#include "core/documents/document.hpp"
#include "core/files/project_files_batch.hpp"
#include "core/import/import_names.hpp"
#include "core/values/object_id.hpp"

namespace vorin {
namespace {

constexpr std::string_view kFolderFileName = "_folder.yaml";
// Files queued before they are written together: at most this many, or this many bytes.
constexpr std::size_t kPendingFiles = 2048;
constexpr std::size_t kPendingBytes = 64 * 1024 * 1024;

// The stem is split at its last dash: "old-map-0123456789ab.png" gives "old-map" and the 12
// characters "0123456789ab". The extension is compared as written, so "PNG" is refused.
bool is_asset_name(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view extension = name.substr(dot + 1);
  if (extension != "png" && extension != "jpg" && extension != "gif") return false;
  const std::string_view stem = name.substr(0, dot);
  const std::size_t dash = stem.rfind('-');
  if (dash == std::string_view::npos) return false;
  const std::string_view first = stem.substr(0, dash);
  const std::string_view hex = stem.substr(dash + 1);
  return !first.empty() && !skip_slug_chars(first) && hex.size() == 12 && !all_chars_match(hex);
}

// One level of the walk: a folder still to fill with the given nodes.
struct PendingFolder {
  std::string folder;
  const std::vector<ImportedNode>* nodes = nullptr;
  std::optional<std::string> trashed_from;
  // The folder node these nodes are the children of (its folder file is written
  // once they are); none at the top.
  const ImportedNode* owner = nullptr;
  std::string owner_id;
  std::optional<std::string> owner_trashed_from;
  std::size_t next = 0;
  // Names taken in this folder: those on disk when it was opened, then each one given out since.
  std::vector<std::string> names;
  // Ids of the nodes handled so far, in node order: the content of the folder file, or at the top
  // the result of import_tree.
  std::vector<std::string> ids;
};

std::string new_id(ImportWriteContext& ctx) {
  // The id is recorded at once, so a later call can't hand it out again although no file with it
  // is on disk yet.
  std::string id = new_object_id([&](std::string_view candidate) { return ctx.used_ids.contains(std::string(candidate)); });
  ctx.used_ids.insert(id);
  return id;
}

DocMeta node_meta(const ImportedNode& node, const std::string& id, const std::optional<std::string>& trashed_from) {
  DocMeta meta = node.meta;
  meta.id = id;
  meta.title = node.title;
  meta.trashed_from = trashed_from;
  return meta;
}

}  // namespace

Status import_write_text(ImportWriteContext& ctx, const std::string& rel, std::string_view bytes) {
  ctx.pending.push_back(ImportPendingWrite{rel, std::string(bytes)});
  ctx.pending_bytes += bytes.size();
  // Whichever limit is reached first starts the write. The file just queued goes along, so a large
  // one can take the batch past kPendingBytes.
  if (ctx.pending.size() < kPendingFiles && ctx.pending_bytes < kPendingBytes) return {};
  return import_write_pending(ctx);
}

Status import_write_pending(ImportWriteContext& ctx) {
  std::vector<FilePut> puts;
  puts.reserve(ctx.pending.size());
  for (const ImportPendingWrite& write : ctx.pending) puts.push_back(FilePut{write.rel, write.bytes, std::nullopt, false});
  Status written = project_files_put_batch(ctx.files, puts, [](std::size_t, bool) {});
  // The queue is emptied even when the batch failed: a later call doesn't try those files again,
  // and the failure is known only from the Status.
  ctx.pending.clear();
  ctx.pending_bytes = 0;
  return written;
}

std::string rewrite_picture_placeholders(std::string_view body, std::string_view doc_path) {
  std::string marker = std::string(kPlaceholderStart) + std::string(kPlaceholderScheme);
  std::string out;
  std::size_t pos = 0;
  while (true) {
    const std::size_t at = body.find(marker, pos);
    if (at == std::string_view::npos) break;
    const std::size_t name_start = at + marker.size();
    const std::size_t end = body.find(kPlaceholderEnd, name_start);
    if (end != std::string_view::npos) {
      const std::string_view name = body.substr(name_start, end - name_start);
      if (is_asset_name(name)) {
        out += body.substr(pos, at - pos);
        out += asset_relative_path(doc_path, "_assets/" + std::string(name));
        pos = end + kPlaceholderEnd.size();
        continue;
      }
    }
    // No valid placeholder here: only the marker is copied as it stands and the search goes on
    // right behind it, so a valid placeholder that starts before the next end mark is still found.
    out += body.substr(pos, name_start - pos);
    pos = name_start;
  }
  out += body.substr(pos);
  return out;
}

Result<std::vector<std::string>> import_tree(ImportWriteContext& ctx, std::string_view folder,
                                             const std::vector<ImportedNode>& nodes,
                                             const std::optional<std::string>& trashed_from) {
  // An explicit stack: a source's folders can nest far deeper than the call stack allows.
  std::vector<PendingFolder> stack;
  const auto open_folder = [&](std::string path, const std::vector<ImportedNode>* list,
                               std::optional<std::string> trashed, const ImportedNode* owner,
                               std::string owner_id, std::optional<std::string> owner_trashed) -> Status {
    PendingFolder pending{std::move(path), list, std::move(trashed), owner, std::move(owner_id),
                          std::move(owner_trashed)};
    pending.names = TRY(project_files_list_names(ctx.files, pending.folder));
    stack.push_back(std::move(pending));
    return {};
  };
  TRY(open_folder(std::string(folder), &nodes, trashed_from, nullptr, {}, std::nullopt));

  while (true) {
    PendingFolder& top = stack.back();
    if (top.next == top.nodes->size()) {
      if (stack.size() == 1) return std::move(top.ids);
      FolderFile folder_file{node_meta(*top.owner, top.owner_id, top.owner_trashed_from), top.ids};
      TRY(import_write_text(ctx, top.folder + "/" + std::string(kFolderFileName), write_folder_file(folder_file)));
      stack.pop_back();
      continue;
    }
    const ImportedNode& node = (*top.nodes)[top.next++];
    const std::string id = new_id(ctx);
    // Only top-level nodes carry `trashed_from`. A folder's value waits in owner_trashed_from
    // until its folder file is made.
    const std::optional<std::string> trashed = stack.size() == 1 ? top.trashed_from : std::nullopt;
    const std::string stem = file_stem_from_title(node.title);
    if (node.is_document) {
      const std::string name = free_file_name(stem, ".md", top.names);
      const std::string path = top.folder + "/" + name;
      std::string body = rewrite_picture_placeholders(node.body, path);
      if (!body.empty() && body.back() != '\n') body += '\n';
      TRY(import_write_text(ctx, path, render_front_matter(node_meta(node, id, trashed)) + body));
      top.names.push_back(name);
      top.ids.push_back(id);
    } else {
      const std::string name = free_file_name(stem, "", top.names);
      const std::string path = top.folder + "/" + name;
      // Created now and not queued, because open_folder lists this folder next.
      TRY(project_files_create_dir_all(ctx.files, path));
      // Name and id are recorded before open_folder: its push_back can move the stack's elements,
      // after which `top` no longer refers to anything valid.
      top.names.push_back(name);
      top.ids.push_back(id);
      TRY(open_folder(path, &node.children, std::nullopt, &node, id, trashed));
    }
  }
}

}  // namespace vorin
