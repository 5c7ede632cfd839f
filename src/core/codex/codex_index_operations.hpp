#pragma once
// What the codex index answers: the entry list, where an entry is mentioned,
// the patterns the matcher searches for, and whether a document mentions
// given entries. Each takes the project state under a lock the caller holds.

#include <string>
#include <unordered_map>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/codex/codex_entry.hpp"
#include "core/codex/codex_pattern.hpp"
#include "core/codex/mention.hpp"
#include "core/project/open_project.hpp"
#include "core/project/project_state.hpp"

namespace vorin {

// A copy of the entries in project order; reads no file.
std::vector<CodexEntry> codex_list_locked(const ProjectState& state);

// A copy of the entry, or `not_found` with the id.
Result<CodexEntry> find_codex_entry(const ProjectState& state, std::string_view id);

// The manuscript documents that mention the entry, in binder order; an
// unknown entry is `not_found`.
Result<std::vector<Mention>> mentions_locked(const ProjectState& state, std::string_view entry_id);

// For each manuscript document that mentions entries, the ids of those entries
// (of the entry list) in byte order: every entry's `mentions` in one pass.
std::unordered_map<std::string, std::vector<std::string>> manuscript_mentions_locked(const ProjectState& state);

// The matcher's patterns, longest first.
std::vector<CodexPattern> codex_patterns_locked(const ProjectState& state);

// True when the document's mentions hold at least one of the entries.
bool doc_mentions_any(const ProjectState& state, std::string_view doc_id, const std::vector<std::string>& entry_ids);


// The same of the open project, each under the project lock.
std::vector<CodexEntry> codex_list(OpenProject& project);
Result<std::vector<Mention>> mentions(OpenProject& project, const std::string& entry_id);
std::vector<CodexPattern> codex_patterns(OpenProject& project);

}  // namespace vorin
