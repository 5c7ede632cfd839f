#pragma once
// The mention patterns of a project's codex entries: each linked entry's title
// and enabled aliases, normalised and with their macron spellings, one owner
// per pattern text, sorted longest first.

#include <vector>

#include "core/codex/codex_entry.hpp"
#include "core/codex/codex_pattern.hpp"

namespace vorin {

// A text offered by several sources goes to the lowest rank (title, alias,
// macron spelling of the title, of an alias), then to the entry whose id
// orders first by UTF-16 units, then, within one entry, to the stricter case.
std::vector<CodexPattern> build_pattern_map(const std::vector<CodexEntry>& entries);

}  // namespace vorin
