/*
 * Parses naming customs from JSON, returning errors for a caller's text and keeping the carried
 * text's result in a function-local static.
 */
#include "core/families/family_rules.hpp"

#include "core/names/carried_json.hpp"
#include "platform/json/json_io.hpp"

namespace vorin {

extern const std::string_view kFamilyRulesText;

Result<RulesData, JsonReadError> read_family_rules(std::string_view text) { return read_json_text<RulesData>(text); }

const RulesData& family_rules() {
  static const RulesData rules = read_carried_json<RulesData>(kFamilyRulesText, "family.v1.json");
  return rules;
}

}  // namespace vorin
