/*
 * Holds a name as a culture and optional parts, and lists the same members again for the JSON
 * form. A new part has to be added in both places, or it would be compared but not carried in
 * JSON.
 */
#pragma once
// EntryName: the structured name of a character entry.

#include <optional>
#include <string>

#include "base/json_form.hpp"

namespace vorin {

struct EntryName {
  std::string culture;  // empty when absent
  // An unset part is not equal to an empty string when two names are compared.
  std::optional<std::string> given;
  std::optional<std::string> family;
  std::optional<std::string> single;
  std::optional<std::string> patronym;
  std::optional<std::string> native;
  bool operator==(const EntryName&) const = default;
};

constexpr auto json_form(JsonFormOf<EntryName>) {
  return json_record("EntryName", json_field("culture", &EntryName::culture),
                     json_field("given", &EntryName::given), json_field("family", &EntryName::family),
                     json_field("single", &EntryName::single), json_field("patronym", &EntryName::patronym),
                     json_field("native", &EntryName::native));
}

}  // namespace vorin
