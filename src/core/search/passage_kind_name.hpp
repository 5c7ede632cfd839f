#pragma once
// The names of the passage kinds as searches are asked for them and answer
// them: "scene", "codex" (any entry kind but lore), "lore", "memory".

#include <optional>
#include <string_view>

#include "core/search/retrieval_index.hpp"

namespace vorin {

std::string_view passage_kind_name(PassageKind kind);

// The kind of one of the four names (exact, case-sensitive); none otherwise.
std::optional<PassageKind> passage_kind_of_name(std::string_view name);

}  // namespace vorin
