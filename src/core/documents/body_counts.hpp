#pragma once
// Counts as the binder stores and sends them: the shared counting rule, and
// the JSON form of its record ({"words":..,"chars":..}).

#include "core/counts/count_text.hpp"
#include "core/counts/counts.hpp"
#include "base/json_form.hpp"

namespace vorin {

constexpr auto json_form(JsonFormOf<Counts>) {
  return json_record("Counts", json_field("words", &Counts::words), json_field("chars", &Counts::chars));
}

}  // namespace vorin
