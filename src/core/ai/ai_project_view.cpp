#include "core/ai/ai_project_view.hpp"

#include <algorithm>
#include <unordered_map>

#include "base/utf8.hpp"
#include "core/codex/codex_index_operations.hpp"
#include "core/documents/document.hpp"
#include "core/editing/doc_operations.hpp"
#include "core/files/read_within_cap.hpp"
#include "core/project/open_project.hpp"
#include "core/values/value_to_one_line.hpp"

namespace vorin {

namespace {

void add_tree_ids(const BinderNode& node, std::set<std::string>& ids) {
  ids.insert(node.id);
  for (const auto& child : node.children) add_tree_ids(child, ids);
}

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
    if (auto line = value_to_one_line(value)) out.fields.emplace_back(key, std::move(*line));
  }
  out.custom_kind = entry.kind == CodexKind::Custom ? entry.custom_kind : std::nullopt;
  out.summary = entry.summary;
  out.link = entry.link;
  out.kind = entry.kind;
  return out;
}

}  // namespace

CodexKindRef view_entry_kind(const AiViewEntry& entry) {
  if (entry.kind == CodexKind::Custom) return CodexKindRef::custom(entry.custom_kind.value_or(""));
  return CodexKindRef::builtin(entry.kind);
}

std::optional<std::string> ai_view_read_file(const Path& root, std::string_view rel, ProjectFs& fs) {
  Path path = root;
  std::size_t start = 0;
  while (start <= rel.size()) {
    const std::size_t slash = std::min(rel.find('/', start), rel.size());
    const std::string_view part = rel.substr(start, slash - start);
    if (part.empty() || part == "." || part == ".." || part.find('\0') != std::string_view::npos) return std::nullopt;
    path /= std::string(part);
    start = slash + 1;
  }
  auto bytes = read_within_cap(fs, path, kDocumentReadCap);
  if (!bytes) return std::nullopt;
  const std::string_view body = read_document_lenient(*bytes).body;
  if (is_valid_utf8(body)) return std::string(body);
  return lossy_utf8(body);
}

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

  std::vector<const BinderNode*> documents;
  collect_documents(snapshot.tree.manuscript, documents);

  std::unordered_map<std::string, std::vector<std::string>> mentioned;
  for (const CodexEntry& entry : codex_list(project)) {
    view.known_ids.insert(entry.id);
    for (const Mention& mention : TRY(mentions(project, entry.id))) mentioned[mention.doc].push_back(entry.id);
    std::string body = ai_view_read_file(root, entry.path, fs).value_or("");
    view.entries.push_back(view_entry(entry, std::move(body)));
  }

  for (const BinderNode* node : documents) {
    auto text = ai_view_read_file(root, node->path, fs);
    if (!text) continue;
    std::vector<std::string> entries;
    if (auto found = mentioned.find(node->id); found != mentioned.end()) entries = std::move(found->second);
    std::stable_sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    view.scenes.push_back({node->id, node->title, std::move(*text), std::move(entries), node->synopsis});
  }

  collect_folders(snapshot.tree.manuscript, view.folders);
  view.complete = ready_at_start && project_ready(project);
  return view;
}

Result<AiProjectView> build_ai_project_view(OpenProject& project) {
  std::shared_ptr<ProjectFs> fs = project_lock(project)->files.fs;
  return build_ai_project_view(project, *fs);
}

std::optional<std::set<std::string>> read_project_for_ai(OpenProject& project) {
  const bool ready_at_start = project_ready(project);
  std::set<std::string> ids = binder_ids(project_snapshot(project).tree);
  for (const CodexEntry& entry : codex_list(project)) ids.insert(entry.id);
  if (!ready_at_start || !project_ready(project)) return std::nullopt;
  return ids;
}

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
