#include "core/families/family_rules.hpp"

#include <cstdlib>

#include "base/log_line.hpp"
#include "platform/json/json_io.hpp"

namespace vorin {

extern const std::string_view kFamilyRulesText;

Result<RulesData, JsonReadError> read_family_rules(std::string_view text) { return read_json_text<RulesData>(text); }

const RulesData& family_rules() {
  static const RulesData rules = [] {
    auto read = read_family_rules(kFamilyRulesText);
    if (!read) {
      log_line("family.v1.json parses: " + read.error().text());
      std::abort();
    }
    return std::move(*read);
  }();
  return rules;
}

}  // namespace vorin
