/*
 * Sorts binder documents into divisions and counts those left out. A collection becomes one
 * untitled chapter in the order of the given ids, the whole manuscript adds divisions child by
 * child, and a chosen folder adds only itself. Chapters and parts that end up without documents
 * are dropped, while their excluded documents still count.
 */
#include "core/export/compile_plan.hpp"

#include <map>

namespace vorin {

namespace {

bool is_folder(const BinderNode& node) { return node.kind == NodeKind::Folder; }

// A folder counts as the sum of what lies below it, so an empty one gives 0. Flags are not looked
// at, because callers use this for folders left out whole.
uint32_t count_docs(const BinderNode& node) {
  if (!is_folder(node)) return 1;
  uint32_t n = 0;
  for (const BinderNode& child : node.children) n += count_docs(child);
  return n;
}

// Appends ids depth first in binder order. The titles of nested folders are not kept.
void flatten(const BinderNode& folder, std::vector<std::string>& ids, uint32_t& excluded) {
  for (const BinderNode& child : folder.children) {
    if (!is_folder(child)) {
      if (compile_doc_excluded(child)) ++excluded;
      else ids.push_back(child.id);
    } else if (child.compile) {
      flatten(child, ids, excluded);
    } else {
      excluded += count_docs(child);
    }
  }
}

// With `chosen_as_scope` a folder compiles although its own flag is off; the flags below it still
// hold.
void add_division_of(const BinderNode& node, bool chosen_as_scope, CompilePlan& plan) {
  if (!is_folder(node)) {
    if (compile_doc_excluded(node)) ++plan.excluded;
    else plan.divisions.push_back({std::nullopt, {PlannedChapter{node.title, {node.id}}}});
    return;
  }
  if (!node.compile && !chosen_as_scope) {
    plan.excluded += count_docs(node);
    return;
  }
  // One compiled direct subfolder is enough to make this folder a part. Documents A and B beside a
  // subfolder C with two documents give three chapters: A, B and C. Without C, the folder is a
  // single chapter holding A and B.
  bool has_folder = false;
  for (const BinderNode& child : node.children) has_folder = has_folder || (is_folder(child) && child.compile);
  if (has_folder) {
    PlannedDivision part{node.title, {}};
    for (const BinderNode& child : node.children) {
      if (!is_folder(child)) {
        if (compile_doc_excluded(child)) ++plan.excluded;
        else part.chapters.push_back({child.title, {child.id}});
      } else if (child.compile) {
        PlannedChapter chapter{child.title, {}};
        // Deeper folders melt into this chapter, so the plan never nests below part and chapter.
        flatten(child, chapter.doc_ids, plan.excluded);
        if (!chapter.doc_ids.empty()) part.chapters.push_back(std::move(chapter));
      } else {
        plan.excluded += count_docs(child);
      }
    }
    if (!part.chapters.empty()) plan.divisions.push_back(std::move(part));
    return;
  }
  PlannedChapter chapter{node.title, {}};
  flatten(node, chapter.doc_ids, plan.excluded);
  if (!chapter.doc_ids.empty()) plan.divisions.push_back({std::nullopt, {std::move(chapter)}});
}

// Every node of the tree with whether it is left out: an excluded document,
// or anything below a folder whose flag is off.
void mark_nodes(const BinderNode& node, bool below_off, std::map<std::string, std::pair<const BinderNode*, bool>>& out) {
  bool off = below_off || (is_folder(node) ? !node.compile : compile_doc_excluded(node));
  // The map points into the tree, so the tree must outlive it.
  out[node.id] = {&node, off};
  for (const BinderNode& child : node.children) mark_nodes(child, off || (is_folder(node) && !node.compile), out);
}

}  // namespace

bool compile_doc_excluded(const BinderNode& doc) { return !doc.compile || doc.doc_type == "vn"; }

Result<CompilePlan> compile_plan_build(const BinderNode& manuscript, const CompileScope& scope,
                                       const std::vector<std::string>& collection_ids) {
  CompilePlan plan;
  if (const auto* collection = std::get_if<CompileScopeCollection>(&scope)) {
    (void)collection;
    std::map<std::string, std::pair<const BinderNode*, bool>> nodes;
    mark_nodes(manuscript, false, nodes);
    PlannedChapter chapter;
    for (const std::string& id : collection_ids) {
      auto it = nodes.find(id);
      // Unknown ids and folders are passed over without being counted as excluded. An id given
      // twice is planned twice.
      if (it == nodes.end() || is_folder(*it->second.first)) continue;
      if (it->second.second) ++plan.excluded;
      else chapter.doc_ids.push_back(id);
    }
    if (!chapter.doc_ids.empty()) plan.divisions.push_back({std::nullopt, {std::move(chapter)}});
    return plan;
  }
  const auto* folder = std::get_if<CompileScopeFolder>(&scope);
  // The manuscript's own id means the whole manuscript; otherwise its folders would become
  // chapters of one big part instead of divisions.
  if (!folder || folder->id == manuscript.id) {
    for (const BinderNode& child : manuscript.children) add_division_of(child, false, plan);
    return plan;
  }
  const BinderNode* node = find_node_by_id(manuscript, folder->id);
  if (!node || !is_folder(*node)) return AppError::not_found(folder->id);
  add_division_of(*node, true, plan);
  return plan;
}

// Ids come in book order and repeats are kept, so the size counts planned places, not distinct
// documents.
std::vector<std::string> compile_plan_doc_ids(const std::vector<PlannedDivision>& plan) {
  std::vector<std::string> ids;
  for (const PlannedDivision& division : plan)
    for (const PlannedChapter& chapter : division.chapters) ids.insert(ids.end(), chapter.doc_ids.begin(), chapter.doc_ids.end());
  return ids;
}

}  // namespace vorin
