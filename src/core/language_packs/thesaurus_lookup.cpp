/*
 * Answers a thesaurus query from the installed packs. The manager-level lookup tries the two
 * languages in turn, gets each index from the shared cache or loads it from the installed archive,
 * and hands it to a lookup that works on the index alone: it finds the headword, drops repeated
 * senses, gathers their words and ranks them. The pack state is locked to read the install record
 * and again to publish a loaded index, but not while the archive is read and parsed.
 */
#include "core/language_packs/thesaurus_lookup.hpp"

#include <algorithm>
#include <set>
#include <tuple>
#include <unordered_set>

#include "base/utf8.hpp"
#include "core/language_packs/installed_pack_read.hpp"
#include "core/language_packs/thesaurus_normaliser.hpp"
#include "platform/unicode/case_mapping.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

constexpr char kIntegrityMessage[] = "installed thesaurus pack failed integrity check";

// Gives back the one-letter codes of the pack file; adjectives come out as "a" even where the file
// had "s".
std::string_view pos_text(ThesaurusPos pos) {
  switch (pos) {
    case ThesaurusPos::Noun: return "n";
    case ThesaurusPos::Verb: return "v";
    case ThesaurusPos::Adjective: return "a";
    case ThesaurusPos::Adverb: return "r";
    case ThesaurusPos::Other: return "x";
  }
  return "x";
}

std::optional<std::string> register_text(ThesaurusRegister name) {
  switch (name) {
    case ThesaurusRegister::Unmarked: return std::nullopt;
    case ThesaurusRegister::Baku: return "baku";
    case ThesaurusRegister::Sastra: return "sastra";
    case ThesaurusRegister::Percakapan: return "percakapan";
  }
  return std::nullopt;
}

// The first `count` code points of valid UTF-8.
std::string first_chars(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t seen = 0; at < text.size(); ++at) {
    // A byte of the form 10xxxxxx continues a code point, so only other bytes are counted and the
    // cut falls between code points: two from "éab" stops at byte 3, giving "éa".
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && seen++ == count) break;
  }
  return std::string(text.substr(0, at));
}

struct RankedSense {
  ThesaurusSense sense;
  int tier = 0;
  std::size_t position = 0;
};

// The thesaurus of one language: the loaded index (from the cache or the installed file), none
// when it is not installed or its file is gone, or the error of reading and checking it.
Result<std::shared_ptr<const ThesaurusIndex>> thesaurus_of(PackManager& manager, PackId id, ThesaurusLang lang) {
  const auto slot = static_cast<std::size_t>(lang);
  std::optional<InstalledPackMeta> recorded;
  std::uint64_t generation = 0;
  {
    const auto lock = lock_packs_state(manager);
    const auto found = manager.state.file.installed.find(id);
    if (found == manager.state.file.installed.end()) return std::shared_ptr<const ThesaurusIndex>();
    recorded = found->second;
    // Noted together with the record, so that a pack replaced or removed during the unlocked load
    // is noticed afterwards.
    generation = manager.state.thesaurus_generation[slot];
  }
  {
    const std::shared_lock cache(manager.thesaurus_cache[slot].mutex);
    if (manager.thesaurus_cache[slot].index) return manager.thesaurus_cache[slot].index;
  }
  auto archive = TRY(read_installed_pack(manager, id, *recorded, kIntegrityMessage));
  if (!archive) return std::shared_ptr<const ThesaurusIndex>();
  auto loaded = std::make_shared<const ThesaurusIndex>(TRY(load_thesaurus(*archive)));
  const auto lock = lock_packs_state(manager);
  // If the generation went from 4 to 5 during the load, this index belongs to an archive since
  // replaced or removed: it still answers this lookup but is not cached. The slot's lock is taken
  // under the state lock, the order the manager requires.
  if (manager.state.thesaurus_generation[slot] == generation && manager.state.file.installed.contains(id)) {
    const std::unique_lock cache(manager.thesaurus_cache[slot].mutex);
    manager.thesaurus_cache[slot].index = loaded;
  }
  return std::shared_ptr<const ThesaurusIndex>(std::move(loaded));
}

}  // namespace

ThesaurusResult lookup_thesaurus(const ThesaurusIndex& index, std::string_view word, std::string_view lang) {
  const std::string_view trimmed = trim_white_space(word);
  ThesaurusResult result;
  result.installed = true;
  result.lang = std::string(lang);
  // A blank or overlong query is answered with no senses rather than an error, and the echoed
  // query is cut to the limit.
  if (trimmed.empty() || utf8_scalar_count(trimmed) > kThesaurusQueryChars) {
    result.query = first_chars(trimmed, kThesaurusQueryChars);
    return result;
  }
  result.query = std::string(trimmed);
  const auto match = normalize_thesaurus_word(index, to_lower_full(trimmed), lang);
  if (!match) return result;
  result.lemma = match->lemma;
  const std::size_t count = index.synsets.size();
  std::set<std::tuple<ThesaurusPos, ThesaurusRegister, std::string>> glossed_seen;
  std::set<std::pair<ThesaurusPos, std::vector<std::string>>> bare_seen;
  std::vector<RankedSense> ranked;
  const std::vector<std::uint32_t>& ids = *match->ids;
  for (std::size_t position = 0; position < ids.size(); ++position) {
    const std::uint32_t id = ids[position];
    if (id >= count) continue;
    const ThesaurusSynset& synset = index.synsets[id];
    // Senses with a gloss are repeats when word class, register and gloss all agree; the first in
    // the headword's list stays.
    if (!synset.gloss.empty() && !glossed_seen.emplace(synset.pos, synset.register_name, synset.gloss).second) continue;
    // Lower-case words already used in this sense. Starting with the headword keeps it from being
    // its own synonym, and sharing the set with the related words keeps a synonym from returning
    // there.
    std::unordered_set<std::string> taken{match->lemma};
    ThesaurusSense sense;
    for (const std::string& w : synset.words) {
      if (taken.insert(to_lower_full(w)).second) sense.synonyms.push_back(w);
    }
    if (synset.gloss.empty()) {
      // A sense without a gloss is dropped when it has no words to offer; two such senses are
      // repeats when word class and synonyms agree, whatever the order of the synonyms.
      if (sense.synonyms.empty() && synset.antonyms.empty() && synset.related.empty()) continue;
      std::vector<std::string> sorted = sense.synonyms;
      std::sort(sorted.begin(), sorted.end());
      if (!bare_seen.emplace(synset.pos, std::move(sorted)).second) continue;
    }
    std::unordered_set<std::string> antonyms_seen;
    for (const std::string& w : synset.antonyms) {
      std::string lower = to_lower_full(w);
      if (lower == match->lemma) continue;
      if (antonyms_seen.insert(std::move(lower)).second) sense.antonyms.push_back(w);
    }
    for (const std::uint32_t related : synset.related) {
      if (sense.related.size() >= kThesaurusRelatedWords) break;
      if (related >= count) continue;
      for (const std::string& w : index.synsets[related].words) {
        if (!taken.insert(to_lower_full(w)).second) continue;
        sense.related.push_back(w);
        if (sense.related.size() >= kThesaurusRelatedWords) break;
      }
    }
    const bool marked = synset.register_name != ThesaurusRegister::Unmarked || synset.nuance.has_value();
    // Tier 0 has synonyms and a register or nuance, 1 has synonyms alone, 2 has only related words
    // or antonyms, 3 has none of these.
    int tier = 0;
    if (!sense.synonyms.empty()) {
      tier = marked ? 0 : 1;
    } else {
      tier = !sense.related.empty() || !sense.antonyms.empty() ? 2 : 3;
    }
    sense.pos = std::string(pos_text(synset.pos));
    sense.gloss = synset.gloss;
    sense.register_name = register_text(synset.register_name);
    sense.nuance = synset.nuance;
    ranked.push_back(RankedSense{std::move(sense), tier, position});
  }
  // Tiers 1, 0, 1 at positions 0, 1, 2 come out as positions 1, 0, 2.
  std::stable_sort(ranked.begin(), ranked.end(), [](const RankedSense& a, const RankedSense& b) {
    return std::tie(a.tier, a.position) < std::tie(b.tier, b.position);
  });
  result.senses.reserve(ranked.size());
  for (RankedSense& r : ranked) result.senses.push_back(std::move(r.sense));
  return result;
}

Result<ThesaurusResult> thesaurus_lookup(PackManager& manager, const std::string& word,
                                         const std::optional<std::string>& lang) {
  const std::string_view asked = lang ? trim_white_space(*lang) : std::string_view{};
  std::optional<std::string> requested;
  struct Tried {
    PackId id;
    ThesaurusLang lang;
    std::string_view code;
  };
  std::array<Tried, 2> order = {{{PackId::en_thesaurus, ThesaurusLang::en, "en"},
                                 {PackId::id_thesaurus, ThesaurusLang::id, "id"}}};
  // Only the exact codes "id" and "en" count as a request; other text leaves English first, as if
  // no language was given. The language not asked for is still tried second.
  if (asked == "id") {
    std::swap(order[0], order[1]);
    requested = "id";
  } else if (asked == "en") {
    requested = "en";
  }
  std::optional<ThesaurusResult> fallback;
  std::optional<AppError> first_error;
  for (const Tried& tried : order) {
    auto index = thesaurus_of(manager, tried.id, tried.lang);
    if (!index.ok()) {
      if (!first_error) first_error = index.error();
      continue;
    }
    if (!index.value()) continue;
    ThesaurusResult result = lookup_thesaurus(*index.value(), word, tried.code);
    if (!result.senses.empty()) return result;
    // The pack is installed but gave no senses; the first such answer is kept in case the other
    // language has none either.
    if (!fallback) fallback = std::move(result);
  }
  if (fallback) return std::move(*fallback);
  // A load error surfaces only when neither language gave an answer, so one failing pack does not
  // hide the other's result.
  if (first_error) return std::move(*first_error);
  ThesaurusResult none;
  none.query = std::string(trim_white_space(word));
  none.installed = false;
  none.lang = requested;
  return none;
}

}  // namespace vorin
