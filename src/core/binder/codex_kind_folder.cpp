/*
 * Maps kinds to folders and tags through two tables indexed by the kind's code, and reads tags and
 * codes back into kinds. A custom kind adds its id to a fixed prefix. The parsers and the folder
 * listing accept an id only when is_valid_kind_id does, while the functions that build a folder or
 * tag take it as given.
 */
#include "core/binder/codex_kind_folder.hpp"

#include <algorithm>

#include "core/binder/kind_id.hpp"

namespace vorin {

namespace {

// Both tables follow the order of CodexKind's values, because the lookups cast the kind to an
// index.
constexpr std::string_view kFolders[] = {"codex/characters", "codex/places", "codex/items", "codex/lore",
                                         "codex/custom"};
constexpr std::string_view kTags[] = {"codex-character", "codex-place", "codex-item", "codex-lore",
                                      "codex-custom"};

}  // namespace

std::string_view builtin_codex_kind_folder(CodexKind kind) { return kFolders[static_cast<int>(kind)]; }

std::string_view builtin_codex_kind_tag(CodexKind kind) { return kTags[static_cast<int>(kind)]; }

std::string codex_kind_folder(const CodexKindRef& kind) {
  std::string folder(builtin_codex_kind_folder(kind.kind));
  if (kind.kind == CodexKind::Custom) {
    folder += '/';
    folder += kind.custom_id;
  }
  return folder;
}

std::vector<std::string> custom_kind_folders_in(const std::vector<FsEntry>& listing) {
  std::vector<std::string> names;
  for (const FsEntry& entry : listing) {
    if (entry.is_dir && is_valid_kind_id(entry.name)) names.push_back(entry.name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string codex_kind_tag(const CodexKindRef& kind) {
  if (kind.kind == CodexKind::Custom) return std::string(kCustomKindTagPrefix) + kind.custom_id;
  return std::string(builtin_codex_kind_tag(kind.kind));
}

std::optional<CodexKindRef> parse_codex_kind_tag(std::string_view tag) {
  // The prefix ends in a hyphen, so a plain "codex-custom" goes on to the loop, which stops before
  // that entry and gives none.
  if (tag.starts_with(kCustomKindTagPrefix)) {
    std::string_view id = tag.substr(kCustomKindTagPrefix.size());
    if (!is_valid_kind_id(id)) return std::nullopt;
    return CodexKindRef::custom(std::string(id));
  }
  for (int code = 0; code < 4; ++code)
    if (kTags[code] == tag) return CodexKindRef::builtin(static_cast<CodexKind>(code));
  return std::nullopt;
}

std::optional<CodexKindRef> parse_kind_or_custom(std::uint8_t code, const std::optional<std::string>& id) {
  if (code == static_cast<std::uint8_t>(CodexKind::Custom)) {
    if (!id || !is_valid_kind_id(*id)) return std::nullopt;
    return CodexKindRef::custom(*id);
  }
  // An id beside a built-in code gives none, even when that id is an empty text.
  if (code > 3 || id) return std::nullopt;
  return CodexKindRef::builtin(static_cast<CodexKind>(code));
}

}  // namespace vorin
