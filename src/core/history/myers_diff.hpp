#pragma once
// A shortest edit script between two sequences of token numbers (Myers'
// algorithm in linear space: the middle snake splits the work in halves, and
// each half first drops the tokens its two sides share at the start and end).

#include <cstdint>
#include <span>
#include <vector>

namespace vorin {

enum class EditKind : std::uint8_t { Equal, Delete, Insert };

// One step of the script: an old token kept as a new one, an old token
// deleted or a new token inserted (the index that does not apply is unused).
struct EditEntry {
  EditKind kind;
  std::uint32_t old_index;
  std::uint32_t new_index;
  bool operator==(const EditEntry&) const = default;
};

// The entries in order; joined, the equal and delete entries walk every old
// token once, the equal and insert entries every new token.
std::vector<EditEntry> myers_edit_script(std::span<const std::uint32_t> old_tokens,
                                         std::span<const std::uint32_t> new_tokens);

}  // namespace vorin
