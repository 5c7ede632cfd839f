#pragma once
// The cast of a timeline item: the people a scene or an event names, each
// matched to a character of the codex by id, title or alias.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/codex/codex_index.hpp"
#include "core/timeline/timeline_snapshot.hpp"

namespace vorin {

struct CastTables {
  std::unordered_map<std::string, std::string> titles;  // id -> title
  std::unordered_map<std::string, std::string> names;   // lower-cased name or alias -> id
};

CastTables cast_tables(const CodexIndex& codex);

// The cleaned texts, each once: by entry when it names a character, else by
// its lower-cased text.
std::vector<TimelineCast> cast_of(const CastTables& tables, const std::vector<std::string>& texts);

}  // namespace vorin
