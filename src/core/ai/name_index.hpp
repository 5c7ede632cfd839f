#pragma once
// Names tied to codex entries: the comparison key of a name, the index that
// finds an entry by its id, title or an alias, and the roster of entries a
// prompt lists.

#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "core/ai/ai_project_view.hpp"
#include "core/ai/scene_memory.hpp"

namespace vorin {

// Trimmed, in NFC and fully lower-cased.
std::string fold_name(std::string_view name);

struct NameIndex {
  std::set<std::string, std::less<>> ids;
  // Folded title or alias to the first entry in id order that carries it.
  std::map<std::string, std::string, std::less<>> by_name;
};

// Over the entries' titles and aliases in use, the entries taken in id order.
NameIndex build_name_index(std::span<const AiViewEntry> entries);

// The trimmed text as an entry id, else the entry of its folded name, else the
// trimmed text as a name.
AiMemoryRef resolve_entry_name(const NameIndex& index, std::string_view text);

// For each entry in list order, its line: id, kind label, title and the aliases
// in use joined with "; ", separated by tabs, ended by a line feed.
void append_entry_lines(std::span<const AiViewEntry* const> entries, std::string& text);

// The lines of the view's entries in id order; none when the view has no entry.
std::optional<std::string> entry_roster(const AiProjectView& view);

}  // namespace vorin
