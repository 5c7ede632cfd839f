#pragma once
// GeneratedName: a personal name as the names generator proposes it and the
// shortlist keeps it, with its parts in the order of the name.

#include <optional>
#include <string>
#include <vector>

#include "base/json_form.hpp"

namespace vorin {

enum class NameGender { Male, Female, Either };
enum class NameOrder { GivenFamily, FamilyGiven, Single };
enum class NamePartKind { Given, Family, Single, Patronym };

constexpr auto json_form(JsonFormOf<NameGender>) { return json_enum<NameGender>("m", "f", "u"); }
constexpr auto json_form(JsonFormOf<NameOrder>) {
  return json_enum<NameOrder>("given-family", "family-given", "single");
}
constexpr auto json_form(JsonFormOf<NamePartKind>) {
  return json_enum<NamePartKind>("given", "family", "single", "patronym");
}

struct NamePart {
  NamePartKind kind = NamePartKind::Given;
  std::string text;                   // in Latin letters
  std::optional<std::string> native;  // in the culture's own script
  std::string culture;
  bool operator==(const NamePart&) const = default;
};

constexpr auto json_form(JsonFormOf<NamePart>) {
  return json_record("NamePart", json_field("kind", &NamePart::kind), json_field("text", &NamePart::text),
                     json_field("native", &NamePart::native), json_field("culture", &NamePart::culture));
}

struct GeneratedName {
  std::string display;  // the parts' texts joined with single spaces
  std::string culture;  // two codes joined by "+" for a mixed name
  NameOrder order = NameOrder::GivenFamily;
  NameGender gender = NameGender::Either;
  std::vector<NamePart> parts;
  bool operator==(const GeneratedName&) const = default;
};

constexpr auto json_form(JsonFormOf<GeneratedName>) {
  return json_record("GeneratedName", json_field("display", &GeneratedName::display),
                     json_field("culture", &GeneratedName::culture), json_field("order", &GeneratedName::order),
                     json_field("gender", &GeneratedName::gender), json_field("parts", &GeneratedName::parts));
}

}  // namespace vorin
