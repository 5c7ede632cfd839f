#pragma once
// Making and changing codex entries on the open project: a new entry of a
// kind from a template or from a generated name, and a partial change of an
// entry, which moves its file into another kind's folder when the kind changes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/codex/codex_entry_batch.hpp"
#include "core/codex/codex_entry_records.hpp"
#include "core/names/generated_name.hpp"
#include "core/project/open_project.hpp"

namespace vorin {

// The aliases with their texts trimmed; `invalid` "an alias is blank".
Result<std::vector<Alias>> check_alias_list(const std::vector<Alias>& aliases);

// Under the caller's lock: applies the patch to the entry's file (in place
// where the lines allow, else the whole front matter block), moves the file
// when the kind changes (rescanning the tree when `rescan` is set), refreshes
// the codex index (queuing a changed entry list when `emit` is set) and gives
// the entry as the index holds it afterwards.
Result<CodexEntry> codex_apply_patch(ProjectState& state, std::string_view id, const CodexPatch& patch,
                                     bool rescan, bool emit);

// The commands' operations: each holds the project lock for its whole run,
// refreshes the codex index and hands the queued events over afterwards. They
// answer the entries themselves, so their refresh queues no entry list (only
// changed mention counts).
Result<CodexCreated> codex_create(OpenProject& project, CodexKind kind, const std::optional<std::string>& custom_kind,
                                  std::string_view title, const std::vector<Alias>& aliases,
                                  const std::optional<std::string>& template_ref);
Result<CodexCreated> codex_from_name(OpenProject& project, const GeneratedName& name);
Result<CodexEntry> codex_set(OpenProject& project, std::string_view id, const CodexPatch& patch);

}  // namespace vorin
