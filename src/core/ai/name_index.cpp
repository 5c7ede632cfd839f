/*
 * Ties free-form names to codex entries by comparing folded keys, and writes entries as prompt
 * lines. The index and the roster both go through the same id ordering, so neither depends on the
 * order of the view. A lookup folds its text exactly as the index folded titles and aliases.
 */
#include "core/ai/name_index.hpp"

#include <algorithm>
#include <vector>

#include "core/ai/ai_orders.hpp"
#include "core/codex/codex_entry_tsv_line.hpp"
#include "platform/unicode/case_mapping.hpp"
#include "platform/unicode/normalization.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {

namespace {

std::vector<const AiViewEntry*> entries_by_id(std::span<const AiViewEntry> entries) {
  std::vector<const AiViewEntry*> sorted;
  sorted.reserve(entries.size());
  for (const auto& entry : entries) sorted.push_back(&entry);
  // Stable, so entries that compare equal keep their order in the view.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const AiViewEntry* a, const AiViewEntry* b) { return entry_id_less(*a, *b); });
  return sorted;
}

}  // namespace

std::string fold_name(std::string_view name) { return to_lower_full(to_nfc(trim_white_space(name))); }

NameIndex build_name_index(std::span<const AiViewEntry> entries) {
  NameIndex index;
  for (const AiViewEntry* entry : entries_by_id(entries)) {
    index.ids.insert(entry->id);
    // emplace leaves an existing key alone, so the first entry to claim a name keeps it: an alias
    // of an earlier entry beats the title of a later one.
    index.by_name.emplace(fold_name(entry->title), entry->id);
    for (const auto& alias : entry->aliases) index.by_name.emplace(fold_name(alias), entry->id);
  }
  return index;
}

AiMemoryRef resolve_entry_name(const NameIndex& index, std::string_view text) {
  const std::string_view trimmed = trim_white_space(text);
  // Ids are matched without folding and before names, so a title spelled like another entry's id
  // cannot hide that entry.
  if (index.ids.count(trimmed) != 0) return {std::string(trimmed), std::nullopt};
  if (const auto found = index.by_name.find(fold_name(trimmed)); found != index.by_name.end()) {
    return {found->second, std::nullopt};
  }
  return {std::nullopt, std::string(trimmed)};
}

void append_entry_lines(std::span<const AiViewEntry* const> entries, std::string& text) {
  for (const AiViewEntry* entry : entries) {
    text += codex_entry_tsv_line(entry->id, kind_label(view_entry_kind(*entry)), entry->title, entry->aliases);
  }
}

std::optional<std::string> entry_roster(const AiProjectView& view) {
  if (view.entries.empty()) return std::nullopt;
  std::string text;
  append_entry_lines(entries_by_id(view.entries), text);
  return text;
}

}  // namespace vorin
