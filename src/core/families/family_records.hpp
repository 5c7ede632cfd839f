#pragma once
// The records of the family generator: the request for a relative's names,
// the relatives known so far, the customs a writer switches on, and the
// suggestions with the notes on customs that could not be applied.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json_form.hpp"
#include "core/names/generated_name.hpp"
#include "core/names/names_records.hpp"

namespace vorin {

enum class FamilyRole { Father, Mother, Sibling, Spouse, Child, Grandparent };
constexpr auto json_form(JsonFormOf<FamilyRole>) {
  return json_enum<FamilyRole>("father", "mother", "sibling", "spouse", "child", "grandparent");
}

enum class FamilySide { Paternal, Maternal };
constexpr auto json_form(JsonFormOf<FamilySide>) { return json_enum<FamilySide>("paternal", "maternal"); }

// Which syllable or character of the given name siblings share.
enum class GenerationRule { Off, First, Second };
constexpr auto json_form(JsonFormOf<GenerationRule>) { return json_enum<GenerationRule>("off", "first", "second"); }

enum class NasabStyle { Off, Plain, Bin, Ibn };
constexpr auto json_form(JsonFormOf<NasabStyle>) { return json_enum<NasabStyle>("off", "plain", "bin", "ibn"); }

// What a family without a shared family name passes on.
enum class LineRule { None, Clan, Patronym };
constexpr auto json_form(JsonFormOf<LineRule>) { return json_enum<LineRule>("none", "clan", "patronym"); }

// A custom the generator had to leave unapplied; in this order.
enum class FamilyNote { NoGenerationMatch, NoReadingMatch, NoBirthOrderName, NoFather, NoMother, NoFamilyName };
constexpr auto json_form(JsonFormOf<FamilyNote>) {
  return json_enum<FamilyNote>("no_generation_match", "no_reading_match", "no_birth_order_name", "no_father",
                               "no_mother", "no_family_name");
}

struct FamilyRules {
  bool keep_surname = false;  // a wife keeps her own family name under a shared surname
  GenerationRule generation = GenerationRule::Off;
  bool reading = false;
  bool birth_order = false;
  NasabStyle nasab = NasabStyle::Off;
  LineRule line = LineRule::None;
  std::optional<std::string> child_culture;
};

constexpr auto json_form(JsonFormOf<FamilyRules>) {
  return json_record("FamilyRules", json_field("keep_surname", &FamilyRules::keep_surname),
                     json_field("generation", &FamilyRules::generation), json_field("reading", &FamilyRules::reading),
                     json_field("birth_order", &FamilyRules::birth_order), json_field("nasab", &FamilyRules::nasab),
                     json_field("line", &FamilyRules::line),
                     json_field("child_culture", &FamilyRules::child_culture));
}

struct FamilyMember {
  FamilyRole role = FamilyRole::Sibling;
  std::optional<FamilySide> side;  // a grandparent's only
  GeneratedName name;
};

constexpr auto json_form(JsonFormOf<FamilyMember>) {
  return json_record("FamilyMember", json_field("role", &FamilyMember::role), json_field("side", &FamilyMember::side),
                     json_field("name", &FamilyMember::name));
}

struct FamilyRequest {
  GeneratedName person;
  std::vector<FamilyMember> members;
  FamilyRole role = FamilyRole::Sibling;
  std::optional<FamilySide> side;
  std::string culture;  // empty: the generator chooses
  GenderFilter gender = GenderFilter::Any;
  FamilyRules rules;
  std::uint32_t count = 1;
  std::optional<std::uint32_t> seed;
  std::optional<FixedParts> fixed;
};

constexpr auto json_form(JsonFormOf<FamilyRequest>) {
  return json_record("FamilyRequest", json_field("person", &FamilyRequest::person),
                     json_field("members", &FamilyRequest::members), json_field("role", &FamilyRequest::role),
                     json_field("side", &FamilyRequest::side), json_field("culture", &FamilyRequest::culture),
                     json_field("gender", &FamilyRequest::gender), json_field("rules", &FamilyRequest::rules),
                     json_field("count", &FamilyRequest::count), json_field("seed", &FamilyRequest::seed),
                     json_field("fixed", &FamilyRequest::fixed));
}

struct FamilySuggestion {
  std::vector<GeneratedName> names;
  std::vector<NamePartKind> derived;  // kinds taken from relatives rather than drawn
  std::vector<FamilyNote> notes;
  bool operator==(const FamilySuggestion&) const = default;
};

constexpr auto json_form(JsonFormOf<FamilySuggestion>) {
  return json_record("FamilySuggestion", json_field("names", &FamilySuggestion::names),
                     json_field("derived", &FamilySuggestion::derived), json_field("notes", &FamilySuggestion::notes));
}

}  // namespace vorin
