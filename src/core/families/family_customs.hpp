#pragma once
// The naming customs in effect for one suggestion: the writer's switch for
// each custom, where the culture's rule allows it.

#include <optional>
#include <string>
#include <utility>

#include "core/families/family_records.hpp"
#include "core/families/family_rules.hpp"

namespace vorin {

struct FamilyCustoms {
  GenerationRule generation = GenerationRule::Off;
  bool reading = false;
  bool birth_order = false;
  bool nasab = false;
  std::optional<std::pair<std::string, std::string>> particles;  // for a son, then for a daughter
  LineRule line = LineRule::None;
  bool patronyms = false;  // a nasab or a patronym line
  SurnameRule surname = SurnameRule::None;
};

FamilyCustoms customs_in_effect(const CultureRules& culture, const FamilyRules& writer);

}  // namespace vorin
