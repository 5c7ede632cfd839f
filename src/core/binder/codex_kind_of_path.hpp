#pragma once
// Which codex kind a project-relative path belongs to: a ".md" file inside a
// built-in kind's folder, or inside "codex/custom/<valid kind id>/", at any depth.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/binder/codex_kind.hpp"

namespace vorin {

// Exact comparison: "codex/custom/Spells/a.md" and "codex/lore/a.MD" belong to no kind.
std::optional<CodexKindRef> codex_kind_of_path(std::string_view path);

// 0 to 3 for the built-in kinds, 4 for a custom kind, 255 for none.
std::uint8_t kind_code_of_path(std::string_view path);
std::uint8_t kind_code_of_tag(std::string_view tag);

// The custom kind id of a path under the custom folder, or none.
std::optional<std::string> custom_kind_of_path(std::string_view path);

// "codex" itself or a path below it.
bool is_codex_path(std::string_view path);

}  // namespace vorin
