#include "core/project/rescan_links.hpp"

#include <regex>

#include "core/project/path_component.hpp"

namespace vorin {

// STAND-IN: the sync-conflict and Codex services are being built beside this
// code; until they land, the answers below follow the same rules with local
// code (the OneDrive form, which needs the conflict store's lookups, is not
// recognised yet). Each function forwards to the shared service once it exists.

bool rescan_is_conflict_name(std::string_view name) {
  static const std::regex syncthing(R"(^(.+?)\.sync-conflict-[0-9]{8}-[0-9]{6}(?:-[A-Z0-9]{7})?(\.[^.]*)?$)");
  static const std::regex dropbox(R"(^(.+?) \([^()]*conflicted copy[^()]*\)(?: \([0-9]+\))?(\.[^.]*)?$)");
  std::string text(name);
  return std::regex_match(text, syncthing) || std::regex_match(text, dropbox);
}

bool rescan_is_onedrive_copy(const ProjectFiles&, std::string_view, std::string_view) { return false; }

bool rescan_is_kind_id(std::string_view id) {
  if (id.empty() || id.size() > 40 || id.front() == '-' || id.back() == '-') return false;
  for (char c : id) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  }
  for (std::string_view word : {"character", "place", "item", "lore", "custom"}) {
    if (id == word) return false;
  }
  return !is_reserved_device_name(id);
}

bool rescan_has_id_line(std::string_view yaml) {
  std::size_t pos = 0;
  while (pos < yaml.size()) {
    std::size_t end = yaml.find('\n', pos);
    if (end == std::string_view::npos) end = yaml.size();
    std::string_view line = yaml.substr(pos, end - pos);
    for (std::string_view key : {"id:", "\"id\":", "'id':"}) {
      if (line.substr(0, key.size()) == key) return true;
    }
    pos = end + 1;
  }
  return false;
}

std::vector<CodexKindRoot> builtin_codex_kind_roots() {
  return {{"codex/characters", "codex-character", "character"},
          {"codex/places", "codex-place", "place"},
          {"codex/items", "codex-item", "item"},
          {"codex/lore", "codex-lore", "lore"}};
}

CodexKindRoot custom_codex_kind_root(std::string_view kind_id) {
  return {"codex/custom/" + std::string(kind_id), "codex-custom-" + std::string(kind_id), std::string(kind_id)};
}

}  // namespace vorin
