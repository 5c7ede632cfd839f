#pragma once
// The fixed mapping between codex kinds, their folders under "codex/" and
// their type tags (the tag is also the id of the kind's folder node).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/binder/codex_kind.hpp"
#include "core/files/fs_entry.hpp"

namespace vorin {

inline constexpr std::string_view kCodexFolder = "codex";
inline constexpr std::string_view kCustomKindsFolder = "codex/custom";
inline constexpr std::string_view kCustomKindTagPrefix = "codex-custom-";

// "codex/characters", "codex/places", "codex/items", "codex/lore", "codex/custom".
std::string_view builtin_codex_kind_folder(CodexKind kind);
// "codex-character", "codex-place", "codex-item", "codex-lore", "codex-custom".
std::string_view builtin_codex_kind_tag(CodexKind kind);

// A custom kind's folder is "codex/custom/" and its id, its tag "codex-custom-" and its id.
std::string codex_kind_folder(const CodexKindRef& kind);
std::string codex_kind_tag(const CodexKindRef& kind);

// The custom kinds of a listing of "codex/custom": the names of its folders
// (links are none) that are valid kind ids, in byte order.
std::vector<std::string> custom_kind_folders_in(const std::vector<FsEntry>& listing);

// "codex-custom-" and a valid kind id gives that custom kind; the four
// built-in tags give their kinds (exactly); anything else none.
std::optional<CodexKindRef> parse_codex_kind_tag(std::string_view tag);

// Code 4 with a valid id gives that custom kind; a built-in code without an
// id gives that kind; anything else none.
std::optional<CodexKindRef> parse_kind_or_custom(std::uint8_t code, const std::optional<std::string>& id);

}  // namespace vorin
