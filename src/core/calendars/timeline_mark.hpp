#pragma once
// A mark on a time ruler: the first day of a year or month and its label.

#include <cstdint>
#include <string>

#include "base/json_form.hpp"

namespace vorin {

struct TimelineMark {
  std::int64_t day = 0;
  std::string label;
  bool operator==(const TimelineMark&) const = default;
};

constexpr auto json_form(JsonFormOf<TimelineMark>) {
  return json_record("TimelineMark", json_field("day", &TimelineMark::day), json_field("label", &TimelineMark::label));
}

}  // namespace vorin
