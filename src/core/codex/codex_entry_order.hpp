#pragma once
// The project order of codex entries: the built-in kinds (character, place,
// item, lore), then the custom kinds in the order of the project's kind list,
// then custom kinds missing from it by id; within a kind by the title in lower
// case, then the title, then the id (byte order).

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "core/codex/codex_entry.hpp"
#include "core/project/codex_kind_def.hpp"
#include "platform/unicode/case_mapping.hpp"

namespace vorin {

// Sorts `items` by the entry that `entry_of(item)` gives.
template <class T, class EntryOf>
void order_codex_entries(std::vector<T>& items, const std::vector<CodexKindDef>& kinds, EntryOf entry_of) {
  std::map<std::string, std::size_t, std::less<>> kind_position;
  for (std::size_t i = 0; i < kinds.size(); ++i) kind_position.try_emplace(kinds[i].id, i);
  struct Keyed {
    std::size_t group;
    std::string absent_kind;  // custom kinds missing from the list: ordered by id
    std::string lower_title;
    T* item;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(items.size());
  for (T& item : items) {
    const CodexEntry& e = entry_of(item);
    std::size_t group = static_cast<std::size_t>(e.kind);
    std::string absent;
    if (e.kind == CodexKind::Custom) {
      const std::string name = e.custom_kind.value_or("");
      if (const auto it = kind_position.find(name); it != kind_position.end()) {
        group = 4 + it->second;
      } else {
        group = 4 + kinds.size();
        absent = name;
      }
    }
    keyed.push_back({group, std::move(absent), to_lower_full(e.title), &item});
  }
  std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
    if (a.group != b.group) return a.group < b.group;
    if (a.absent_kind != b.absent_kind) return a.absent_kind < b.absent_kind;
    if (a.lower_title != b.lower_title) return a.lower_title < b.lower_title;
    const CodexEntry& ea = entry_of(*a.item);
    const CodexEntry& eb = entry_of(*b.item);
    if (ea.title != eb.title) return ea.title < eb.title;
    return ea.id < eb.id;
  });
  std::vector<T> ordered;
  ordered.reserve(items.size());
  for (Keyed& k : keyed) ordered.push_back(std::move(*k.item));
  items = std::move(ordered);
}

}  // namespace vorin
