#pragma once
// The records of a thesaurus pack: its file "thesaurus.json" (senses and the word index) and
// the answer of a lookup. RawPack is read with platform/json/json_object_entries_codec.hpp.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json_form.hpp"
#include "base/json_object_entries.hpp"

namespace vorin {

// One sense, a JSON array of three to seven elements.
struct RawSynset {
  std::string pos;  // "n", "v", "a" or "s", "r"; anything else is unknown
  std::vector<std::string> words;
  std::string gloss;
  std::vector<std::string> antonyms;
  std::vector<std::uint32_t> related;  // numbers of related senses
  std::optional<std::string> register_name;  // "baku", "sastra", "percakapan"
  std::optional<std::string> nuance;
  bool operator==(const RawSynset&) const = default;
};

constexpr auto json_form(JsonFormOf<RawSynset>) {
  return json_record("RawSynset", json_field("pos", &RawSynset::pos), json_field("words", &RawSynset::words),
                     json_field("gloss", &RawSynset::gloss), json_field("antonyms", &RawSynset::antonyms).or_default(),
                     json_field("related", &RawSynset::related).or_default(),
                     json_field("register", &RawSynset::register_name), json_field("nuance", &RawSynset::nuance))
      .as_tuple();
}

// The whole of "thesaurus.json".
struct RawPack {
  std::uint32_t v = 0;
  std::vector<RawSynset> s;
  // Index word to sense numbers, in file order: of two keys with one lower-case form the later counts.
  JsonObjectEntries<std::vector<std::uint32_t>> i;
  bool operator==(const RawPack&) const = default;
};

constexpr auto json_form(JsonFormOf<RawPack>) {
  return json_record("RawPack", json_field("v", &RawPack::v), json_field("s", &RawPack::s),
                     json_field("i", &RawPack::i));
}

// One sense of a lookup's answer; every key always written.
struct ThesaurusSense {
  std::string pos;  // "n", "v", "a", "r", or "x" when unknown
  std::string gloss;
  std::vector<std::string> synonyms;
  std::vector<std::string> antonyms;
  std::vector<std::string> related;  // at most 16
  std::optional<std::string> register_name;
  std::optional<std::string> nuance;
  bool operator==(const ThesaurusSense&) const = default;
};

constexpr auto json_form(JsonFormOf<ThesaurusSense>) {
  return json_record("ThesaurusSense", json_field("pos", &ThesaurusSense::pos),
                     json_field("gloss", &ThesaurusSense::gloss), json_field("synonyms", &ThesaurusSense::synonyms),
                     json_field("antonyms", &ThesaurusSense::antonyms), json_field("related", &ThesaurusSense::related),
                     json_field("register", &ThesaurusSense::register_name),
                     json_field("nuance", &ThesaurusSense::nuance));
}

// The answer of `thesaurus_lookup`.
struct ThesaurusResult {
  std::string query;                // the word asked, trimmed
  std::optional<std::string> lemma;  // the index word matched
  bool installed = false;            // false: no thesaurus of the languages tried is installed
  std::optional<std::string> lang;   // "en" or "id"
  std::vector<ThesaurusSense> senses;
  bool operator==(const ThesaurusResult&) const = default;
};

constexpr auto json_form(JsonFormOf<ThesaurusResult>) {
  return json_record("ThesaurusResult", json_field("query", &ThesaurusResult::query),
                     json_field("lemma", &ThesaurusResult::lemma), json_field("installed", &ThesaurusResult::installed),
                     json_field("lang", &ThesaurusResult::lang), json_field("senses", &ThesaurusResult::senses));
}

}  // namespace vorin
