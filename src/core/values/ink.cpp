/*
 * Finds an ink by exact, case-sensitive comparison with kInkNames; the matching index is the enum
 * value.
 */
#include "core/values/ink.hpp"

namespace vorin {

std::optional<Ink> ink_from_text(std::string_view text) {
  for (int i = 0; i < 8; ++i)
    if (kInkNames[i] == text) return static_cast<Ink>(i);
  return std::nullopt;
}

}  // namespace vorin
