#pragma once
// What the conflict code reads from the path of a conflicted file, beside the
// sync tools' copy names it shares with the walks of the project.

#include <string_view>

#include "core/conflicts/conflict_info.hpp"
#include "core/files/sync_copy_names.hpp"

namespace vorin {

// The source a copy's name form stands for.
ConflictSource conflict_source(CopyNameForm form);

// "vorin.yaml" project, "collections.yaml" collections, ".vorin/..." other,
// "_folder.yaml" folder, "*.md" doc, anything else other.
ConflictKind conflict_kind(std::string_view path);

// "research" or below it.
bool is_research_path(std::string_view path);
// Some "/"-separated component begins with ".".
bool has_hidden_component(std::string_view path);

}  // namespace vorin
