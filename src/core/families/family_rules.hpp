#pragma once
// The naming customs of each culture (family.v1.json, carried by the
// program), parsed once on first use and shared read-only afterwards.

#include <utility>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_form.hpp"
#include "base/result.hpp"
#include "core/families/family_records.hpp"
#include "platform/json/json_read_error.hpp"

namespace vorin {

enum class SurnameRule { Shared, Paternal, Double, None };
constexpr auto json_form(JsonFormOf<SurnameRule>) {
  return json_enum<SurnameRule>("shared", "paternal", "double", "none");
}

enum class SpouseSurname { Takes, Keeps };
constexpr auto json_form(JsonFormOf<SpouseSurname>) { return json_enum<SpouseSurname>("takes", "keeps"); }

// The particles of the two nasab styles: for a son, then for a daughter.
struct Nasab {
  std::pair<std::string, std::string> bin;
  std::pair<std::string, std::string> ibn;
};

constexpr auto json_form(JsonFormOf<Nasab>) {
  return json_record("Nasab", json_field("bin", &Nasab::bin), json_field("ibn", &Nasab::ibn));
}

struct CultureRules {
  SurnameRule surname = SurnameRule::None;
  SpouseSurname spouse = SpouseSurname::Takes;
  bool reading = false;
  std::vector<std::vector<std::string>> birth_order;  // per place, a son's readings
  bool generation = false;
  std::optional<Nasab> nasab;
  std::vector<LineRule> lines;
};

constexpr auto json_form(JsonFormOf<CultureRules>) {
  return json_record("CultureRules", json_field("surname", &CultureRules::surname).or_default(),
                     json_field("spouse", &CultureRules::spouse).or_default(),
                     json_field("reading", &CultureRules::reading).or_default(),
                     json_field("birth_order", &CultureRules::birth_order).or_default(),
                     json_field("generation", &CultureRules::generation).or_default(),
                     json_field("nasab", &CultureRules::nasab),
                     json_field("lines", &CultureRules::lines).or_default());
}

struct RulesData {
  std::uint32_t v = 1;
  std::map<std::string, CultureRules> cultures;
};

constexpr auto json_form(JsonFormOf<RulesData>) {
  return json_record("RulesData", json_field("v", &RulesData::v), json_field("cultures", &RulesData::cultures));
}

Result<RulesData, JsonReadError> read_family_rules(std::string_view text);

// The carried rules; a text that does not parse stops the process with
// "family.v1.json parses" and the reader's message.
const RulesData& family_rules();

}  // namespace vorin
