#pragma once
// Generated names for family tests: an English given name and a family name.

#include <string>

#include "core/names/generated_name.hpp"

namespace vorin::test {

inline GeneratedName english_name(const std::string& given, const std::string& family,
                                  NameGender gender = NameGender::Either) {
  GeneratedName name;
  name.display = given + " " + family;
  name.culture = "en";
  name.gender = gender;
  name.parts = {NamePart{NamePartKind::Given, given, std::nullopt, "en"},
                NamePart{NamePartKind::Family, family, std::nullopt, "en"}};
  return name;
}

}  // namespace vorin::test
