/*
 * Turns passage kinds into names and back, the way back comparing against passage_kind_name so
 * that each spelling stands in one place.
 */
#include "core/search/passage_kind_name.hpp"

namespace vorin {

std::string_view passage_kind_name(PassageKind kind) {
  switch (kind) {
    case PassageKind::scene: return "scene";
    case PassageKind::entry: return "codex";
    case PassageKind::lore: return "lore";
    case PassageKind::memory: return "memory";
  }
  return "scene";
}

std::optional<PassageKind> passage_kind_of_name(std::string_view name) {
  // A kind left out of this list cannot be found by name.
  for (const PassageKind kind : {PassageKind::scene, PassageKind::entry, PassageKind::lore, PassageKind::memory}) {
    if (passage_kind_name(kind) == name) return kind;
  }
  return std::nullopt;
}

}  // namespace vorin
