/*
 * Gathers a project into one AiProjectView: ids, codex entries, manuscript scenes and folders. The
 * builder takes a snapshot of the tree, copies the codex table and mentions under the project
 * lock, then reads the files with that lock released. Bodies come back in the order of the
 * requested paths, which is how they are matched to entries and documents again. Readiness is
 * checked before and after, since the project may change state meanwhile.
 */
#include "core/ai/ai_project_view.hpp"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "base/utf8.hpp"
#include "core/codex/codex_index_operations.hpp"
#include "core/documents/document.hpp"
#include "core/editing/doc_operations.hpp"
#include "core/files/read_within_cap.hpp"
#include "core/parallel/parallel_for.hpp"
#include "core/project/open_project.hpp"
#include "core/values/value_to_one_line.hpp"

namespace vorin {

namespace {

void add_tree_ids(const BinderNode& node, std::set<std::string>& ids) {
  ids.insert(node.id);
  for (const auto& child : node.children) add_tree_ids(child, ids);
}

// Trashed nodes count as known ids, though the view's scenes and folders come from the manuscript
// alone.
std::set<std::string> binder_ids(const BinderTree& tree) {
  std::set<std::string> ids;
  add_tree_ids(tree.manuscript, ids);
  for (const auto& node : tree.trash) add_tree_ids(node, ids);
  return ids;
}

void collect_documents(const BinderNode& node, std::vector<const BinderNode*>& out) {
  if (node.kind == NodeKind::Doc) {
    out.push_back(&node);
    return;
  }
  for (const auto& child : node.children) collect_documents(child, out);
}

// A folder is listed before the folders inside it, starting with the node passed in. Its
// `children` name direct children only, documents included, each with a flag that is true for a
// folder.
void collect_folders(const BinderNode& node, std::vector<AiViewFolder>& out) {
  if (node.kind == NodeKind::Doc) return;
  AiViewFolder folder{node.id, node.title, {}, node.synopsis};
  for (const auto& child : node.children) folder.children.push_back({child.kind == NodeKind::Folder, child.id});
  out.push_back(std::move(folder));
  for (const auto& child : node.children) collect_folders(child, out);
}

AiViewEntry view_entry(const CodexEntry& entry, std::string body) {
  AiViewEntry out;
  out.id = entry.id;
  out.title = entry.title;
  for (const auto& alias : entry.aliases) (alias.disabled ? out.disabled_aliases : out.aliases).push_back(alias.text);
  out.body = std::move(body);
  for (const auto& [key, value] : entry.meta) {  // a std::map: byte order of the keys
    // A field whose value has no one-line form is left out.
    if (auto line = value_to_one_line(value)) out.fields.emplace_back(key, std::move(*line));
  }
  out.custom_kind = entry.kind == CodexKind::Custom ? entry.custom_kind : std::nullopt;
  out.summary = entry.summary;
  out.link = entry.link;
  out.kind = entry.kind;
  return out;
}

// The root joined with the parts of a project-relative path; none for an empty
// part, "." or "..".
std::optional<Path> path_below(const Path& root, std::string_view rel) {
  // For "a/b" the parts are [0,1) and [2,3), then start is 4, past the size 3, and the loop ends.
  // The <= lets "a/" and "" reach an empty part and be refused. A part holding a NUL byte is
  // refused too.
  Path path = root;
  std::size_t start = 0;
  while (start <= rel.size()) {
    const std::size_t slash = std::min(rel.find('/', start), rel.size());
    const std::string_view part = rel.substr(start, slash - start);
    if (part.empty() || part == "." || part == ".." || part.find('\0') != std::string_view::npos) return std::nullopt;
    path /= std::string(part);
    start = slash + 1;
  }
  return path;
}

// The text after the front matter, invalid UTF-8 replaced.
std::string document_body(std::string_view bytes) {
  const std::string_view body = read_document_lenient(bytes).body;
  if (is_valid_utf8(body)) return std::string(body);
  return lossy_utf8(body);
}

}  // namespace

CodexKindRef view_entry_kind(const AiViewEntry& entry) {
  if (entry.kind == CodexKind::Custom) return CodexKindRef::custom(entry.custom_kind.value_or(""));
  return CodexKindRef::builtin(entry.kind);
}

std::optional<std::string> ai_view_read_file(const Path& root, std::string_view rel, ProjectFs& fs) {
  // One path gives exactly one result, so front() exists even when the read failed.
  return std::move(ai_view_read_files(root, {std::string(rel)}, fs).front());
}

std::vector<std::optional<std::string>> ai_view_read_files(const Path& root, const std::vector<std::string>& rels,
                                                           ProjectFs& fs) {
  // Slot i belongs to rels[i] and stays empty when the path is refused or its file gives no bytes.
  std::vector<std::optional<std::string>> bodies(rels.size());
  // The files by folder, each folder opened once for all of its files.
  std::map<Path, std::pair<std::vector<std::string>, std::vector<std::size_t>>> by_folder;
  // For "a/x", "b/y", "a/z", folder a gets names x, z and places 0, 2, so its results find their
  // way back to slots 0 and 2.
  for (std::size_t i = 0; i < rels.size(); ++i) {
    auto path = path_below(root, rels[i]);
    if (!path) continue;
    auto& [names, places] = by_folder[path->parent_path()];
    names.push_back(path->filename().string());
    places.push_back(i);
  }
  // Gives the map's folders an index for parallel_for. The pointers hold because by_folder isn't
  // changed after this.
  std::vector<const decltype(by_folder)::value_type*> folders;
  for (const auto& folder : by_folder) folders.push_back(&folder);
  // Folders are read on several threads, as the project's open reads them; each
  // body has its own place.
  parallel_for(folders.size(), std::min<std::size_t>(available_threads(), 16), [&](std::size_t f) {
    const auto& [folder, files] = *folders[f];
    auto reads = fs.read_regular_stamped_in(folder, files.first, kDocumentReadCap);
    for (std::size_t k = 0; k < reads.size() && k < files.second.size(); ++k) {
      if (!reads[k]) continue;
      auto bytes = within_cap(std::move(reads[k]->bytes), folder / files.first[k], kDocumentReadCap);
      // Threads write to different elements of a vector whose size is fixed, so no lock is needed.
      if (bytes) bodies[files.second[k]] = document_body(*bytes);
    }
  });
  return bodies;
}

std::shared_ptr<ProjectFs> project_fs(OpenProject& project) { return project_lock(project)->files.fs; }

Result<AiProjectView> build_ai_project_view(OpenProject& project, ProjectFs& fs) {
  const bool ready_at_start = project_ready(project);
  const ProjectSnapshot snapshot = project_snapshot(project);
  const Path root = project_root(project);

  AiProjectView view;
  view.id = snapshot.project.id;
  view.title = snapshot.project.title;
  view.logline = snapshot.project.logline;
  view.synopsis = snapshot.project.synopsis;
  view.known_ids = binder_ids(snapshot.tree);

  // These point into snapshot.tree, so the snapshot must outlive their last use.
  std::vector<const BinderNode*> documents;
  collect_documents(snapshot.tree.manuscript, documents);

  // The entry table and the mentions are taken together, under one lock.
  std::vector<CodexEntry> table;
  std::unordered_map<std::string, std::vector<std::string>> mentioned;
  {
    // The braces end the lock before the file reads, which may take long.
    ProjectGuard state = project_lock(project);
    table = codex_list_locked(*state);
    mentioned = manuscript_mentions_locked(*state);
  }
  std::vector<std::string> paths;
  paths.reserve(table.size() + documents.size());
  // Entries first, then documents: with 3 entries, document 1 has its text in bodies[4]. The loops
  // below rely on this order.
  for (const CodexEntry& entry : table) paths.push_back(entry.path);
  for (const BinderNode* node : documents) paths.push_back(node->path);
  std::vector<std::optional<std::string>> bodies = ai_view_read_files(root, paths, fs);

  view.entries.reserve(table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    view.known_ids.insert(table[i].id);
    // An entry without a readable body is kept with an empty one, whereas a document without text
    // gets no scene, though its id stays in known_ids.
    view.entries.push_back(view_entry(table[i], std::move(bodies[i]).value_or("")));
  }
  for (std::size_t d = 0; d < documents.size(); ++d) {
    std::optional<std::string>& text = bodies[table.size() + d];
    if (!text) continue;
    const BinderNode* node = documents[d];
    std::vector<std::string> entries;  // byte order, each once
    if (auto found = mentioned.find(node->id); found != mentioned.end()) entries = std::move(found->second);
    view.scenes.push_back({node->id, node->title, std::move(*text), std::move(entries), node->synopsis});
  }

  collect_folders(snapshot.tree.manuscript, view.folders);
  // A project that becomes ready halfway still counts as incomplete, because earlier parts may
  // have been taken too soon.
  view.complete = ready_at_start && project_ready(project);
  return view;
}

Result<AiProjectView> build_ai_project_view(OpenProject& project) {
  // The lock lasts for this statement only, and the shared pointer keeps the file system alive
  // during the build.
  std::shared_ptr<ProjectFs> fs = project_lock(project)->files.fs;
  return build_ai_project_view(project, *fs);
}

// Collects the same ids as the view's known_ids without reading files. None means the project
// wasn't ready at both ends, so a partial set isn't taken for the whole.
std::optional<std::set<std::string>> read_project_for_ai(OpenProject& project) {
  const bool ready_at_start = project_ready(project);
  std::set<std::string> ids = binder_ids(project_snapshot(project).tree);
  for (const CodexEntry& entry : codex_list(project)) ids.insert(entry.id);
  if (!ready_at_start || !project_ready(project)) return std::nullopt;
  return ids;
}

// Searches folders only; a scene's or codex entry's id gives null. The pointer is into `view` and
// lasts no longer than its folder list.
const AiViewFolder* snapshot_entry_by_id(const AiProjectView& view, std::string_view id) {
  for (const auto& folder : view.folders) {
    if (folder.id == id) return &folder;
  }
  return nullptr;
}

const AiViewScene* view_scene_by_id(const AiProjectView& view, std::string_view id) {
  for (const auto& scene : view.scenes) {
    if (scene.id == id) return &scene;
  }
  return nullptr;
}

}  // namespace vorin
