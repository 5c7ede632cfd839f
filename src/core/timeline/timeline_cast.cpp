/*
 * Matches the free-text names on a scene or event to characters of the codex. The lookup maps are
 * built once from the codex, then each cleaned text is resolved through them and repeats are
 * dropped. Both sides are trimmed and lower-cased the same way, so building and looking up must
 * change together.
 */
#include "core/timeline/timeline_cast.hpp"

#include <set>

#include "core/codex/codex_entry.hpp"
#include "core/binder/codex_kind.hpp"
#include "core/values/mapping_text.hpp"
#include "platform/unicode/case_mapping.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

std::string lowered_trim(std::string_view text) { return to_lower_full(trim_white_space(text)); }

TimelineCast resolve_participant(const CastTables& t, std::string_view text) {
  const std::string trimmed(trim_white_space(text));
  TimelineCast cast;
  // An id is tried first and must match in its exact case; only names and aliases ignore case.
  if (t.titles.contains(trimmed)) {
    cast.entry = trimmed;
  } else if (auto it = t.names.find(to_lower_full(trimmed)); it != t.names.end()) {
    cast.entry = it->second;
  }
  cast.name = cast.entry ? t.titles.at(*cast.entry) : trimmed;
  return cast;
}

}  // namespace

CastTables cast_tables(const CodexIndex& codex) {
  CastTables t;
  for (const CodexEntry& entry : codex.entries) {
    if (entry.kind != CodexKind::Character) continue;
    t.titles[entry.id] = entry.title;
    // The first holder of a name keeps it: when two characters share one, the earlier entry wins.
    t.names.try_emplace(lowered_trim(entry.title), entry.id);
    for (const Alias& alias : entry.aliases)
      if (!alias.disabled) t.names.try_emplace(lowered_trim(alias.text), entry.id);
  }
  return t;
}

std::vector<TimelineCast> cast_of(const CastTables& t, const std::vector<std::string>& texts) {
  std::vector<TimelineCast> cast;
  std::set<std::string> taken;
  for (const std::string& text : clean_text_list(texts)) {
    TimelineCast member = resolve_participant(t, text);
    const std::string key = member.entry ? *member.entry : to_lower_full(member.name);
    // A title and an alias of one character share her id as key, so only the first mention stays.
    if (!taken.insert(key).second) continue;
    cast.push_back(std::move(member));
  }
  return cast;
}

}  // namespace vorin
