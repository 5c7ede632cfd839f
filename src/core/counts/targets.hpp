#pragma once
// Word-count targets of a project.

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/values/plain_value.hpp"
#include "base/json_form.hpp"

namespace vorin {

enum class CountUnit { Words, Chars };

constexpr auto json_form(JsonFormOf<CountUnit>) { return json_enum<CountUnit>("words", "chars"); }

std::string_view count_unit_text(CountUnit unit);  // "words", "chars"
std::optional<CountUnit> count_unit_from_text(std::string_view text);

struct Targets {
  std::optional<std::uint32_t> project;
  std::optional<std::uint32_t> session;
  CountUnit unit = CountUnit::Words;
  PlainMap kept;  // other keys of the project file's `targets`

  bool operator==(const Targets&) const = default;
};

// As the front end sees it: project, session (null when none), unit.
constexpr auto json_form(JsonFormOf<Targets>) {
  return json_record("Targets", json_field("project", &Targets::project), json_field("session", &Targets::session),
                     json_field("unit", &Targets::unit));
}

}  // namespace vorin
