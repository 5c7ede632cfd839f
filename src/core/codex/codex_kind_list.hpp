#pragma once
// The custom codex kinds of a project: those the project file lists under
// `codex_kinds`, then those known only from folders below "codex/custom".

#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "core/binder/codex_kind.hpp"
#include "core/project/codex_kind_def.hpp"
#include "core/project/project_config.hpp"
#include "core/files/project_files.hpp"

namespace vorin {

// One item of `codex_kinds` per entry, in file order: the kind it gives, or
// none when it is skipped (an unusable id, or one an earlier item took), with
// a log line. A missing name is the id, a missing or unknown colour nezumi.
std::vector<std::optional<CodexKindDef>> read_codex_kind_items(const ProjectConfig& config);

// The kinds of `codex_kinds` that read_codex_kind_items gives, all listed.
std::vector<CodexKindDef> read_codex_kinds(const ProjectConfig& config);

// The declared kinds, then the folder names that no declared kind has, in
// byte order without repeats (named by their id, nezumi, not listed).
std::vector<CodexKindDef> collect_kind_rows(const std::vector<CodexKindDef>& declared,
                                            std::vector<std::string> folder_names);

// The names of the folders below "codex/custom" that are valid kind ids; none
// when the folder does not exist.
Result<std::vector<std::string>> custom_kind_folder_names(const ProjectFiles& files);

// collect_kind_rows of the project file's kinds and the custom kind folders.
Result<std::vector<CodexKindDef>> project_codex_kind_list(const ProjectConfig& config, const ProjectFiles& files);

// Checks a kind chosen by the user against the project's kinds: a custom kind
// needs its id, a built-in none, and a custom id must be one of `kinds`.
Result<CodexKindRef> resolve_codex_kind(const std::vector<CodexKindDef>& kinds, CodexKind kind,
                                        const std::optional<std::string>& custom_id);

// Creates the folder and its parents when it does not exist, each flushed into
// the folder holding it (so an entry written there outlives a crash with it).
Status ensure_folder(ProjectFiles& files, std::string_view folder);

}  // namespace vorin
