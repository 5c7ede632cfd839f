/*
 * Gathers the spellings of all linked entries in a hash map keyed by pattern text, where replaces
 * decides whether a newcomer takes a text from its holder. The winners are then sorted, so the
 * map's iteration order does not show in the result.
 */
#include "core/codex/pattern_map.hpp"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "core/codex/pattern_text.hpp"
#include "platform/unicode/utf16_offsets.hpp"

namespace vorin {
namespace {

// Rank 0 is a title, 1 an alias, 2 and 3 their macron spellings; the lower rank wins.
struct Candidate {
  unsigned rank = 0;
  CodexPattern pattern;
};

// The entry id is compared before the case, so a stricter case cannot take a text from another
// entry of equal rank. On a full tie the holder stays.
bool replaces(const Candidate& newcomer, const Candidate& holder) {
  if (newcomer.rank != holder.rank) return newcomer.rank < holder.rank;
  const auto owner = compare_pattern_owner(newcomer.pattern.entry_id, holder.pattern.entry_id);
  if (owner != 0) return owner < 0;
  return alias_case_rank(newcomer.pattern.case_) < alias_case_rank(holder.pattern.case_);
}

void offer_source(std::unordered_map<std::string, Candidate>& map, const CodexEntry& entry, std::string_view source,
                  AliasCase case_, unsigned rank) {
  const std::string normalised = normalize_pattern_text(source);
  if (normalised.empty()) return;
  bool first = true;
  for (std::string& spelling : macron_variants(normalised)) {
    // macron_variants returns the text itself first. A title "Ōsaka" is thus offered at rank 0,
    // "Osaka" and "Ousaka" at 2, and another entry's alias "Osaka" at rank 1 wins that text.
    const unsigned spelling_rank = first ? rank : rank + 2;
    first = false;
    if (scalar_count(spelling) < 2) continue;
    // The candidate copies the spelling before the next line moves it into the map's key.
    // try_emplace copies the candidate in turn, so it is still whole for the comparison.
    Candidate candidate{spelling_rank, CodexPattern{entry.id, spelling, case_}};
    auto [it, inserted] = map.try_emplace(std::move(spelling), candidate);
    if (!inserted && replaces(candidate, it->second)) it->second = std::move(candidate);
  }
}

}  // namespace

std::vector<CodexPattern> build_pattern_map(const std::vector<CodexEntry>& entries) {
  std::unordered_map<std::string, Candidate> map;
  for (const CodexEntry& entry : entries) {
    if (!entry.link) continue;
    offer_source(map, entry, entry.title, AliasCase::Auto, 0);
    for (const Alias& alias : entry.aliases) {
      if (!alias.disabled) offer_source(map, entry, alias.text, alias.case_, 1);
    }
  }
  struct Keyed {
    std::size_t units;
    CodexPattern pattern;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(map.size());
  for (auto& [text, candidate] : map) keyed.push_back({utf16_length(text), std::move(candidate.pattern)});
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.units != b.units) return a.units > b.units;
    const int ca = alias_case_rank(a.pattern.case_);
    const int cb = alias_case_rank(b.pattern.case_);
    if (ca != cb) return ca < cb;
    if (const auto t = compare_pattern_owner(a.pattern.text, b.pattern.text); t != 0) return t < 0;
    return compare_pattern_owner(a.pattern.entry_id, b.pattern.entry_id) < 0;
  });
  std::vector<CodexPattern> patterns;
  patterns.reserve(keyed.size());
  for (Keyed& k : keyed) patterns.push_back(std::move(k.pattern));
  return patterns;
}

}  // namespace vorin
