/*
 * Carries the assistant's edits into the project's documents and takes its notes out again. The
 * functions here read bodies with their hashes, work out the new text in memory and hand it to the
 * shared apply functions together with the hash it was based on. That hash ties a write to the
 * text that was read, so it must travel with the body unchanged. The label passed along decides
 * whether the write counts as the assistant's.
 */
#include "core/ai/ai_edit_operations.hpp"

#include <algorithm>
#include <unordered_set>

#include "core/ai/place_edits.hpp"
#include "core/ai/unmark_ai_edits.hpp"
#include "core/editing/binder_operations.hpp"
#include "core/editing/doc_operations.hpp"
#include "core/history/version_making.hpp"
#include "core/search/replace_operations.hpp"

namespace vorin {
namespace {

ApplyLabel ai_label(const std::string& title) { return ApplyLabel{std::string(kAiOrigin), title}; }

// Searches the node itself, then its children depth first. The result points into the tree given,
// which must stay alive while it is used.
const BinderNode* find_in(const BinderNode& node, const std::string& id) {
  if (node.id == id) return &node;
  for (const BinderNode& child : node.children) {
    if (const BinderNode* found = find_in(child, id)) return found;
  }
  return nullptr;
}

// The trash is searched too, so notes can also be removed from trashed documents.
const BinderNode* find_in_tree(const BinderTree& tree, const std::string& id) {
  if (const BinderNode* found = find_in(tree.manuscript, id)) return found;
  for (const BinderNode& node : tree.trash) {
    if (const BinderNode* found = find_in(node, id)) return found;
  }
  return nullptr;
}

// A document gives itself; any other node the documents below it, depth first.
void collect_docs(const BinderNode& node, std::vector<std::string>& docs) {
  if (node.kind == NodeKind::Doc) {
    docs.push_back(node.id);
    return;
  }
  for (const BinderNode& child : node.children) collect_docs(child, docs);
}

}  // namespace

Result<AiPlaced> ai_place(OpenProject& project, const std::string& doc, const std::string& base_hash,
                          const std::vector<AiPlaceItem>& items, const std::string& title,
                          const std::optional<AiRange>& range) {
  const DocRead read = TRY(doc_read(project, doc));
  // Checked before placing, because the items and the range were made for the text with this hash;
  // the same hash goes to the write below.
  if (read.hash != base_hash) return AppError::conflict(doc);
  PlacedEdits placed = place_edits(read.body, items, range);
  AiPlaced result;
  for (std::size_t i = 0; i < placed.outcomes.size(); ++i) {
    result.items.push_back(AiPlacedItem{static_cast<std::uint32_t>(i), placed.outcomes[i]});
  }
  const bool any_placed = std::find(placed.outcomes.begin(), placed.outcomes.end(), AiPlaceOutcome::placed) !=
                          placed.outcomes.end();
  // The outcomes are still returned, so the caller learns why each item failed, with no change and
  // no version.
  if (!any_placed) return result;
  ApplyOneOutcome written = TRY(apply_new_body(project, doc, base_hash, placed.text, ai_label(title)));
  result.change = std::move(written.changed);
  result.version = std::move(written.version);
  return result;
}

Result<AiUnmarked> ai_unmark(OpenProject& project, const std::vector<std::string>& ids, const std::string& title) {
  const BinderTree tree = binder_tree(project);
  std::vector<std::string> docs;
  for (const std::string& id : ids) {
    const BinderNode* node = find_in_tree(tree, id);
    // Lookups finish before the first write, so one unknown id stops the call with no document
    // altered.
    if (node == nullptr) return AppError::not_found(id);
    collect_docs(*node, docs);
  }
  std::unordered_set<std::string> seen;
  // A folder and a document inside it may both be given. If ch1 holds s1 and s2, the ids ch1 and
  // s2 collect s1, s2, s2; the second s2 fails to insert and is erased. Without this its notes
  // would be counted twice and its body submitted twice.
  std::erase_if(docs, [&](const std::string& id) { return !seen.insert(id).second; });
  std::vector<ApplyItem> changes;
  AiUnmarked result;
  for (const std::string& id : docs) {
    const DocRead read = TRY(doc_read(project, id));
    UnmarkedText unmarked = unmark_ai_edits(read.body);
    // Documents without notes stay out of the write, so they are not saved again with the same
    // text.
    if (unmarked.removed == 0) continue;
    result.removed += unmarked.removed;
    changes.push_back(ApplyItem{id, read.hash, std::move(unmarked.text)});
  }
  if (changes.empty()) return AiUnmarked{};
  ApplyOutcome written = TRY(apply_new_bodies(project, changes, ai_label(title)));
  result.changes = std::move(written.changed);
  result.version = std::move(written.version);
  return result;
}

Result<AiResolved> ai_resolve(OpenProject& project, const std::string& doc, const std::string& base_hash,
                              const std::string& body, bool accepted, const std::string& title) {
  // An empty label marks a plain save, so the title is ignored when accepted is false.
  const ApplyLabel label = accepted ? ai_label(title) : ApplyLabel{};
  ApplyOneOutcome written = TRY(apply_new_body(project, doc, base_hash, body, label));
  return AiResolved{std::move(written.changed), std::move(written.version)};
}

Result<std::optional<Version>> ai_commit(OpenProject& project, const std::string& title) {
  return record_apply_version(*project.history, title, std::string(kAiOrigin));
}

}  // namespace vorin
