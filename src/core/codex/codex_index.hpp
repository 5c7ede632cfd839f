#pragma once
// CodexIndex: what the open project knows of its codex: the entries in
// project order, the matcher built from their names, and every manuscript
// document's mentions, with the change events waiting to be sent. Lives in
// the project state and is read and changed only under the project lock.
//
// The expensive steps stay rare: an entry is read again only when its
// document's id, path or front matter changed, the matcher is rebuilt only
// when the pattern list changed, and a document is searched again only when
// its body's hash changed or the matcher was rebuilt (when the rebuilt one
// only added patterns, only a document where one of those is found).

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/codex/codex_entry.hpp"
#include "core/codex/codex_matcher.hpp"
#include "core/codex/doc_mentions.hpp"
#include "core/documents/doc_meta.hpp"
#include "core/events/project_event.hpp"
#include "core/project/project_state.hpp"

namespace vorin {

// One codex document as the entries were read from it, with the entry and
// the warnings its reading gave (kept so that an unchanged document is not
// read again).
struct CodexSource {
  std::string id;
  std::string path;
  DocMeta meta;
  CodexEntry entry;
  std::vector<std::string> warnings;
};

// The mentions of one document and the body hash they were found in.
struct MentionRecord {
  std::string hash;
  MentionMap mentions;
  bool operator==(const MentionRecord&) const = default;
};

struct CodexIndex {
  std::vector<CodexSource> signature;  // by document id (byte order)
  std::vector<CodexEntry> entries;     // project order
  CodexMatcher matcher;
  bool matcher_changed = false;
  // While matcher_changed: the patterns the records were searched with.
  std::vector<CodexPattern> searched_patterns;
  std::unordered_map<std::string, MentionRecord> records;  // by document id
  // The documents whose body or place in the binder may have changed since the
  // records were last brought up to date, while every such change is known (a
  // binder change rescans only the folders it touched, a document read again names
  // itself); none after a full rescan, which may have changed any of them.
  std::optional<std::unordered_set<std::string>> changed_docs;
  std::set<std::string> changed_entries;
  std::optional<std::vector<CodexEntry>> pending_codex_list;
  std::vector<CodexEntry> published;
};

// Notes that the document's body or place may have changed (nothing while the
// changes are unknown anyway).
void codex_note_changed_doc(CodexIndex& index, std::string_view id);
// Any document may have changed: the next update looks at every one.
void codex_forget_changed_docs(CodexIndex& index);

// "vorin://codex-changed" with the pending list, then "vorin://mentions-updated"
// with the changed entries, each when there is one; both are cleared.
std::vector<ProjectEvent> codex_index_take_events(CodexIndex& index);

// The open project's codex index: its slot among the features' state of the project.
inline CodexIndex& codex_index_of(ProjectState& state) { return state.features.get<CodexIndex>(); }
inline const CodexIndex& codex_index_of(const ProjectState& state) { return state.features.get<CodexIndex>(); }

}  // namespace vorin
