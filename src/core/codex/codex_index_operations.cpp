/*
 * Answers questions about the codex from the index as it stands, without refreshing it. The
 * `_locked` functions read a state whose lock the caller holds, and the versions for an
 * OpenProject take the lock around them. Mentions are found by walking the store's manuscript
 * documents and looking up each one's record, so the binder gives the order and the records give
 * the content.
 */
#include "core/codex/codex_index_operations.hpp"

#include "core/codex/codex_index.hpp"

#include <unordered_set>

#include "platform/unicode/normalization.hpp"

namespace vorin {

std::vector<CodexEntry> codex_list_locked(const ProjectState& state) { return codex_index_of(state).entries; }

Result<CodexEntry> find_codex_entry(const ProjectState& state, std::string_view id) {
  for (const CodexEntry& entry : codex_index_of(state).entries)
    if (entry.id == id) return entry;
  return AppError::not_found(std::string(id));
}

Result<std::vector<Mention>> mentions_locked(const ProjectState& state, std::string_view entry_id) {
  const CodexEntry entry = TRY(find_codex_entry(state, entry_id));
  const CodexIndex& index = codex_index_of(state);
  std::vector<Mention> found;
  // Walking the store rather than the records gives binder order and passes over records of
  // documents outside the manuscript.
  for (const std::string& id : store_manuscript_doc_ids(state.store)) {
    const auto record = index.records.find(id);
    if (record == index.records.end()) continue;
    const auto data = record->second.mentions.find(entry.id);
    if (data == record->second.mentions.end()) continue;
    // `at` throws for an unknown id; these ids come from the same store under the same lock.
    const StoredNode& node = state.store.nodes.at(id);
    found.push_back(Mention{id, node_display_title(node), to_nfc(node.path), data->second.count,
                            data->second.first_start, data->second.first_end});
  }
  return found;
}

std::unordered_map<std::string, std::vector<std::string>> manuscript_mentions_locked(const ProjectState& state) {
  const CodexIndex& index = codex_index_of(state);
  // The views point into index.entries, which must stay unchanged while the set is in use.
  std::unordered_set<std::string_view> listed;
  for (const CodexEntry& entry : index.entries) listed.insert(entry.id);
  std::unordered_map<std::string, std::vector<std::string>> found;
  for (const std::string& id : store_manuscript_doc_ids(state.store)) {
    const auto record = index.records.find(id);
    if (record == index.records.end() || record->second.mentions.empty()) continue;
    // The key is made before the filter below, so a document whose mentions are all of unlisted
    // entries maps to an empty list.
    std::vector<std::string>& entries = found[id];
    for (const auto& [entry_id, data] : record->second.mentions) {  // a map: byte order
      if (listed.count(entry_id) != 0) entries.push_back(entry_id);
    }
  }
  return found;
}

std::vector<CodexPattern> codex_patterns_locked(const ProjectState& state) { return codex_index_of(state).matcher.patterns; }

// Looks only at the document's record: neither the entry list nor the manuscript is consulted, and
// a document without a record mentions nothing.
bool doc_mentions_any(const ProjectState& state, std::string_view doc_id, const std::vector<std::string>& entry_ids) {
  const CodexIndex& index = codex_index_of(state);
  const auto record = index.records.find(std::string(doc_id));
  if (record == index.records.end()) return false;
  for (const std::string& id : entry_ids)
    if (record->second.mentions.count(id)) return true;
  return false;
}


// The temporary lock lives until the end of the return expression, so the copy is complete before
// it is released.
std::vector<CodexEntry> codex_list(OpenProject& project) { return codex_list_locked(*project_lock(project)); }

Result<std::vector<Mention>> mentions(OpenProject& project, const std::string& entry_id) {
  return mentions_locked(*project_lock(project), entry_id);
}

std::vector<CodexPattern> codex_patterns(OpenProject& project) { return codex_patterns_locked(*project_lock(project)); }

}  // namespace vorin
