#include "core/codex/codex_refresh.hpp"

#include <algorithm>
#include <set>
#include <unordered_set>

#include "base/log_line.hpp"
#include "core/codex/codex_entry_order.hpp"
#include "core/codex/codex_entry_reader.hpp"
#include "core/codex/codex_kind_list.hpp"
#include "core/binder/codex_kind_of_path.hpp"
#include "core/codex/pattern_map.hpp"
#include "core/parallel/parallel_for.hpp"

namespace vorin {
namespace {

struct CodexDoc {
  const StoredNode* node;
  CodexKindRef kind;
};

// The codex documents of the store (documents outside the trash in a codex
// kind folder), by id.
std::vector<CodexDoc> codex_docs(const NodeStore& store) {
  std::vector<CodexDoc> docs;
  for (const auto& [id, node] : store.nodes) {
    if (node.is_folder() || node.in_trash) continue;
    if (auto kind = codex_kind_of_path(node.path)) docs.push_back({&node, std::move(*kind)});
  }
  std::sort(docs.begin(), docs.end(), [](const CodexDoc& a, const CodexDoc& b) { return a.node->id < b.node->id; });
  return docs;
}

// The threads a search of every manuscript document runs on.
constexpr std::size_t kMentionSearchThreads = 4;

bool same_source(const CodexSource& source, const StoredNode& node) {
  return source.id == node.id && source.path == node.path && source.meta == node.meta();
}

bool signature_unchanged(const std::vector<CodexSource>& signature, const std::vector<CodexDoc>& docs) {
  if (signature.size() != docs.size()) return false;
  for (std::size_t i = 0; i < docs.size(); ++i)
    if (!same_source(signature[i], *docs[i].node)) return false;
  return true;
}

// The new signature, reading again only the documents whose source changed.
std::vector<CodexSource> read_sources(std::vector<CodexSource> old, const std::vector<CodexDoc>& docs) {
  std::unordered_map<std::string_view, CodexSource*> previous;
  for (CodexSource& source : old) previous.emplace(source.id, &source);
  std::vector<CodexSource> sources;
  sources.reserve(docs.size());
  for (const CodexDoc& doc : docs) {
    const StoredNode& node = *doc.node;
    if (auto it = previous.find(node.id); it != previous.end() && same_source(*it->second, node)) {
      sources.push_back(std::move(*it->second));
      continue;
    }
    CodexSource source{node.id, node.path, node.meta(), {}, {}};
    source.entry =
        read_codex_front_matter(node.id, node.path, doc.kind, node_display_title(node), node.meta(), source.warnings);
    sources.push_back(std::move(source));
  }
  return sources;
}

void note_changes(const MentionMap& old_map, const MentionMap& new_map, std::set<std::string>& changed) {
  for (const auto& [entry, data] : old_map) {
    const auto it = new_map.find(entry);
    if (it == new_map.end() || it->second.count != data.count) changed.insert(entry);
  }
  for (const auto& [entry, data] : new_map)
    if (!old_map.count(entry)) changed.insert(entry);
}

// Stores the mentions of one document, noting the entries that changed.
void store_found_mentions(CodexIndex& index, const std::string& id, const DocData& doc, MentionMap mentions) {
  auto it = index.records.find(id);
  if (it == index.records.end()) {
    for (const auto& [entry, data] : mentions) index.changed_entries.insert(entry);
    index.records.emplace(id, MentionRecord{doc.hash, std::move(mentions)});
    return;
  }
  note_changes(it->second.mentions, mentions, index.changed_entries);
  it->second = MentionRecord{doc.hash, std::move(mentions)};
}

void store_doc_mentions(CodexIndex& index, const std::string& id, const DocData& doc) {
  store_found_mentions(index, id, doc, doc_mentions(index.matcher, doc.body));
}

// How the pattern list changed since the records were searched: the matcher of the
// patterns only the new list holds and the entries of those only the old one held.
// A document's record stays true when it names none of those entries and none of
// the new patterns is found in it: a pattern that is gone had no match kept there,
// and a match not kept holds no other back; the matches of the patterns both lists
// hold, and which of them win where they overlap, are as they were, as long as
// those patterns stand in the same order in both lists.
struct PatternChange {
  CodexMatcher added;
  std::set<std::string, std::less<>> removed_owners;
};

std::optional<PatternChange> pattern_change(const std::vector<CodexPattern>& before,
                                            const std::vector<CodexPattern>& now) {
  std::unordered_map<std::string_view, std::size_t> by_text;
  by_text.reserve(before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (!by_text.emplace(before[i].text, i).second) return std::nullopt;
  }
  std::vector<bool> kept(before.size(), false);
  std::vector<CodexPattern> added;
  std::size_t last_kept = 0;
  bool any_kept = false;
  for (const CodexPattern& pattern : now) {
    const auto found = by_text.find(pattern.text);
    if (found == by_text.end() || before[found->second] != pattern || kept[found->second]) {
      added.push_back(pattern);
      continue;
    }
    if (any_kept && found->second < last_kept) return std::nullopt;
    kept[found->second] = true;
    last_kept = found->second;
    any_kept = true;
  }
  PatternChange change;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (!kept[i]) change.removed_owners.insert(before[i].entry_id);
  }
  change.added = build_codex_matcher(std::move(added));
  return change;
}

bool names_any(const MentionMap& mentions, const std::set<std::string, std::less<>>& entries) {
  for (const std::string& entry : entries) {
    if (mentions.count(entry)) return true;
  }
  return false;
}

void publish_entries(CodexIndex& index, bool emit) {
  if (index.entries == index.published) return;
  if (emit) index.pending_codex_list = index.entries;
  index.published = index.entries;
}

}  // namespace

void rebuild_codex_index(ProjectState& state, bool emit) {
  CodexIndex& index = codex_index_of(state);
  const std::vector<CodexDoc> docs = codex_docs(state.store);
  if (!signature_unchanged(index.signature, docs)) {
    index.signature = read_sources(std::move(index.signature), docs);
    std::vector<CodexEntry> entries;
    entries.reserve(index.signature.size());
    for (const CodexSource& source : index.signature) entries.push_back(source.entry);
    auto kinds = project_codex_kind_list(state.config, state.files);
    order_codex_entries(entries, kinds.ok() ? kinds.value() : read_codex_kinds(state.config),
                        [](const CodexEntry& entry) -> const CodexEntry& { return entry; });
    if (entries != index.entries) {
      for (const CodexSource& source : index.signature)
        for (const std::string& warning : source.warnings) log_line(warning);
      std::vector<CodexPattern> patterns = build_pattern_map(entries);
      if (patterns != index.matcher.patterns) {
        if (!index.matcher_changed) index.searched_patterns = std::move(index.matcher.patterns);
        index.matcher = build_codex_matcher(std::move(patterns));
        index.matcher_changed = true;
      }
      index.entries = std::move(entries);
    }
  }
  publish_entries(index, emit);
}

namespace {

void drop_doc_mentions(CodexIndex& index, std::unordered_map<std::string, MentionRecord>::iterator record) {
  for (const auto& [entry, data] : record->second.mentions) index.changed_entries.insert(entry);
  index.records.erase(record);
}

// Every manuscript document's record, searched again where its body changed (after a
// new matcher, where the matcher's change may touch it), and the records of documents
// that left dropped.
void update_every_doc_mentions(ProjectState& state, bool all) {
  CodexIndex& index = codex_index_of(state);
  // After a new matcher, only the documents its change may touch are searched again.
  std::optional<PatternChange> change;
  if (all) change = pattern_change(index.searched_patterns, index.matcher.patterns);
  index.searched_patterns.clear();
  std::size_t listed = 0;
  // The manuscript's documents, walked without copying their ids: a binder change
  // leaves almost every record as it is, and this runs after each one.
  std::vector<const StoredNode*> docs;
  std::vector<const StoredNode*> stack;
  if (auto root = state.store.nodes.find(state.store.root_id); root != state.store.nodes.end()) {
    stack.push_back(&root->second);
  }
  while (!stack.empty()) {
    const StoredNode& node = *stack.back();
    stack.pop_back();
    if (node.is_folder()) {
      for (auto child = node.children.rbegin(); child != node.children.rend(); ++child) {
        if (auto found = state.store.nodes.find(*child); found != state.store.nodes.end()) {
          stack.push_back(&found->second);
        }
      }
      continue;
    }
    if (all) {
      docs.push_back(&node);
      continue;
    }
    const DocData& doc = *node.doc();
    const auto it = index.records.find(node.id);
    if (it == index.records.end() || it->second.hash != doc.hash) store_doc_mentions(index, node.id, doc);
    ++listed;
  }
  if (all) {
    // Every document may need a search: they are searched on several threads, and
    // what they found is stored in binder order.
    std::vector<std::optional<MentionMap>> found(docs.size());
    parallel_for(docs.size(), kMentionSearchThreads, [&](std::size_t k) {
      const StoredNode& node = *docs[k];
      const DocData& doc = *node.doc();
      const auto it = index.records.find(node.id);
      if (change && it != index.records.end() && it->second.hash == doc.hash &&
          !names_any(it->second.mentions, change->removed_owners) && doc_mentions(change->added, doc.body).empty())
        return;
      found[k] = doc_mentions(index.matcher, doc.body);
    });
    for (std::size_t k = 0; k < docs.size(); ++k) {
      if (found[k]) store_found_mentions(index, docs[k]->id, *docs[k]->doc(), std::move(*found[k]));
    }
    listed = docs.size();
  }
  // Every listed document has its record now: more records than documents means
  // some belong to documents that left the manuscript.
  if (index.records.size() == listed) return;
  std::unordered_set<std::string_view> in_manuscript;
  in_manuscript.reserve(listed);
  for (const std::string& id : store_manuscript_doc_ids(state.store)) {
    if (auto found = state.store.nodes.find(id); found != state.store.nodes.end()) in_manuscript.insert(found->first);
  }
  for (auto it = index.records.begin(); it != index.records.end();) {
    if (in_manuscript.count(it->first)) {
      ++it;
      continue;
    }
    auto dropped = it++;
    drop_doc_mentions(index, dropped);
  }
}

// A document reaches the manuscript's root through its parents (the store's parent
// links mirror its children lists).
bool in_manuscript_tree(const NodeStore& store, const StoredNode& doc) {
  const StoredNode* node = &doc;
  for (std::size_t steps = 0; steps <= store.nodes.size(); ++steps) {
    if (node->id == store.root_id) return true;
    if (!node->parent) return false;
    auto parent = store.nodes.find(*node->parent);
    if (parent == store.nodes.end()) return false;
    node = &parent->second;
  }
  return false;
}

// The same for the noted documents only: the others kept body and place since the
// records were last brought up to date.
void update_noted_doc_mentions(ProjectState& state, const std::unordered_set<std::string>& noted) {
  CodexIndex& index = codex_index_of(state);
  for (const std::string& id : noted) {
    const auto node = state.store.nodes.find(id);
    const auto record = index.records.find(id);
    if (node != state.store.nodes.end() && !node->second.is_folder() && in_manuscript_tree(state.store, node->second)) {
      const DocData& doc = *node->second.doc();
      if (record == index.records.end() || record->second.hash != doc.hash) store_doc_mentions(index, id, doc);
    } else if (record != index.records.end()) {
      drop_doc_mentions(index, record);
    }
  }
}

}  // namespace

void update_mentions_index(ProjectState& state) {
  CodexIndex& index = codex_index_of(state);
  const bool all = std::exchange(index.matcher_changed, false);
  std::optional<std::unordered_set<std::string>> noted =
      std::exchange(index.changed_docs, std::unordered_set<std::string>());
  if (noted && !all) {
    update_noted_doc_mentions(state, *noted);
  } else {
    update_every_doc_mentions(state, all);
  }
}

void refresh_codex_index(ProjectState& state, bool emit) {
  rebuild_codex_index(state, emit);
  update_mentions_index(state);
}

namespace {

// False only when every change since the last update is known and no changed
// document is an entry or was one when the entries were last read.
bool noted_docs_may_touch_codex(const ProjectState& state) {
  const CodexIndex& index = codex_index_of(state);
  if (!index.changed_docs) return true;
  for (const std::string& id : *index.changed_docs) {
    const auto source = std::lower_bound(index.signature.begin(), index.signature.end(), id,
                                         [](const CodexSource& a, const std::string& b) { return a.id < b; });
    if (source != index.signature.end() && source->id == id) return true;
    const auto node = state.store.nodes.find(id);
    if (node != state.store.nodes.end() && codex_kind_of_path(node->second.path)) return true;
  }
  return false;
}

}  // namespace

void refresh_codex_after_binder_change(ProjectState& state) {
  if (noted_docs_may_touch_codex(state)) {
    rebuild_codex_index(state, true);
  } else {
    publish_entries(codex_index_of(state), true);
  }
  update_mentions_index(state);
}


void refresh_doc_mentions(ProjectState& state, std::string_view id) {
  const auto found = state.store.nodes.find(std::string(id));
  if (found == state.store.nodes.end() || found->second.is_folder()) {
    refresh_codex_index(state, true);
    return;
  }
  const StoredNode& node = found->second;
  if (node.in_trash || codex_kind_of_path(node.path)) {
    rebuild_codex_index(state, true);
    if (codex_index_of(state).matcher_changed) update_mentions_index(state);
    return;
  }
  CodexIndex& index = codex_index_of(state);
  if (index.matcher_changed) {
    update_mentions_index(state);
    return;
  }
  // Mentions are kept for the manuscript's documents only.
  if (!store_is_within(state.store, node.id, state.store.root_id)) return;
  const auto record = index.records.find(node.id);
  if (record != index.records.end() && record->second.hash == node.doc()->hash) return;
  store_doc_mentions(index, node.id, *node.doc());
}

void refresh_after_doc_operation(ProjectState& state, std::string_view id, bool rescanned) {
  if (rescanned) {
    refresh_codex_index(state, true);
  } else {
    refresh_doc_mentions(state, id);
  }
}

}  // namespace vorin
