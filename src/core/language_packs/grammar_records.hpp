#pragma once
// The Indonesian grammar pack's data, "id_grammar.json": read from the pack, checked, and handed
// whole to the front end's checks as compact JSON (maps in ascending key order).

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/json_form.hpp"

namespace vorin {

struct RawIdGrammar {
  std::uint32_t v = 0;
  std::map<std::string, std::string> kata_baku;          // non-standard word to its standard form
  std::map<std::string, std::string> kata_baku_phrases;  // the same for phrases
  std::vector<std::string> di_locations;
  std::vector<std::string> di_valid_words;
  std::vector<std::string> di_verbs;
  std::vector<std::pair<std::string, std::string>> pleonasms;
  std::vector<std::string> plural_quantifiers;
  std::vector<std::string> lexical_reduplications;
  std::vector<std::string> dialogue_tags;
  std::vector<std::string> crutch_words;
  std::vector<std::string> stopwords;
  bool operator==(const RawIdGrammar&) const = default;
};

constexpr auto json_form(JsonFormOf<RawIdGrammar>) {
  return json_record("RawIdGrammar", json_field("v", &RawIdGrammar::v),
                     json_field("kata_baku", &RawIdGrammar::kata_baku),
                     json_field("kata_baku_phrases", &RawIdGrammar::kata_baku_phrases),
                     json_field("di_locations", &RawIdGrammar::di_locations),
                     json_field("di_valid_words", &RawIdGrammar::di_valid_words),
                     json_field("di_verbs", &RawIdGrammar::di_verbs),
                     json_field("pleonasms", &RawIdGrammar::pleonasms),
                     json_field("plural_quantifiers", &RawIdGrammar::plural_quantifiers),
                     json_field("lexical_reduplications", &RawIdGrammar::lexical_reduplications),
                     json_field("dialogue_tags", &RawIdGrammar::dialogue_tags),
                     json_field("crutch_words", &RawIdGrammar::crutch_words),
                     json_field("stopwords", &RawIdGrammar::stopwords));
}

}  // namespace vorin
