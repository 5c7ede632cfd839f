/*
 * Finds a path's kind by matching it against the kind folders, custom ones first, and asking for a
 * ".md" ending below them. The code and id functions only convert that result or the tag parser's.
 * is_codex_path looks at the folder alone, so it also holds for files without a kind.
 */
#include "core/binder/codex_kind_of_path.hpp"

#include "core/binder/kind_id.hpp"
#include "core/binder/codex_kind_folder.hpp"

namespace vorin {

namespace {

std::uint8_t code_of(const std::optional<CodexKindRef>& kind) {
  return kind ? static_cast<std::uint8_t>(kind->kind) : kNoCodexKind;
}

}  // namespace

std::optional<CodexKindRef> codex_kind_of_path(std::string_view path) {
  // Every kind folder lies in "codex": the rest of the project is passed over at once.
  if (!path.starts_with("codex/")) return std::nullopt;
  std::string custom_prefix = std::string(kCustomKindsFolder) + "/";
  if (path.starts_with(custom_prefix)) {
    std::string_view rest = path.substr(custom_prefix.size());
    std::size_t slash = rest.find('/');
    // A file directly in "codex/custom" has no kind's folder around it.
    if (slash == std::string_view::npos) return std::nullopt;
    std::string_view id = rest.substr(0, slash);
    // For "codex/custom/spells/old/a.md" the id is "spells", and "old/a.md" is tested for the
    // ending.
    if (!is_valid_kind_id(id) || !rest.substr(slash + 1).ends_with(".md")) return std::nullopt;
    return CodexKindRef::custom(std::string(id));
  }
  for (int code = 0; code < 4; ++code) {
    auto kind = static_cast<CodexKind>(code);
    std::string prefix = std::string(builtin_codex_kind_folder(kind)) + "/";
    if (path.starts_with(prefix) && path.substr(prefix.size()).ends_with(".md"))
      return CodexKindRef::builtin(kind);
  }
  return std::nullopt;
}

std::uint8_t kind_code_of_path(std::string_view path) { return code_of(codex_kind_of_path(path)); }

std::uint8_t kind_code_of_tag(std::string_view tag) { return code_of(parse_codex_kind_tag(tag)); }

std::optional<std::string> custom_kind_of_path(std::string_view path) {
  auto kind = codex_kind_of_path(path);
  if (!kind) return std::nullopt;
  return custom_kind_id(*kind);
}

bool is_codex_path(std::string_view path) {
  // The slash test keeps out names such as "codex-old"; the size test before it keeps the index in
  // range.
  return path == kCodexFolder || (path.starts_with(kCodexFolder) && path.size() > kCodexFolder.size() &&
                                  path[kCodexFolder.size()] == '/');
}

}  // namespace vorin
