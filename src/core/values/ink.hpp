/*
 * Defines the palette as an enum, with its names in an array and in a JSON form.
 */
#pragma once
// Ink: the named colours of the program's palette.

#include <optional>
#include <string_view>

#include "base/json_form.hpp"

namespace vorin {

// The enumerators number from 0 and index kInkNames: Ai is 1 and kInkNames[1] is "ai". Keep both,
// and the json_form list, in one order.
enum class Ink { Nezumi, Ai, Fuji, Koke, Kaki, Kuchiba, Akari, Shu };

inline constexpr std::string_view kInkNames[] = {"nezumi", "ai",      "fuji",  "koke",
                                                 "kaki",   "kuchiba", "akari", "shu"};

constexpr auto json_form(JsonFormOf<Ink>) {
  return json_enum<Ink>("nezumi", "ai", "fuji", "koke", "kaki", "kuchiba", "akari", "shu");
}

std::optional<Ink> ink_from_text(std::string_view text);

}  // namespace vorin
