#pragma once
// The writer's own codex kinds: their list `codex_kinds` in the project file,
// edited in place, and creating, renaming, recolouring and deleting a kind
// (its entries moved to another kind first when asked).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/project/codex_kind_def.hpp"
#include "core/codex/codex_kind_records.hpp"
#include "core/project/open_project.hpp"

namespace vorin {

// The cleaned name, or `invalid` "kind_name_blank", "kind_name_long" (more
// than 40 characters) or "kind_name_taken" (a built-in kind's word or the name
// of one of `others`, letter case ignored).
Result<std::string> check_kind_name(std::string_view name, const std::vector<CodexKindDef>& others);

// The listed kinds of the project file with `def` in place of the kind of its
// id, or appended.
std::vector<CodexKindDef> upsert_codex_kind(const ProjectConfig& config, const CodexKindDef& def);

// Writes `codex_kinds` into "vorin.yaml", in place where the text allows,
// else the whole file (logged); an empty list removes the key. Puts the
// configuration written into the state.
Status save_codex_kinds(ProjectState& state, const std::vector<CodexKindDef>& kinds);

Result<CodexKindMade> codex_kind_create(OpenProject& project, std::string_view name, Ink color);
Result<ProjectInfo> codex_kind_set(OpenProject& project, std::string_view id, const CodexKindPatch& patch);
Result<ProjectInfo> codex_kind_delete(OpenProject& project, std::string_view id,
                                      const std::optional<CodexKindMove>& move_to);

}  // namespace vorin
