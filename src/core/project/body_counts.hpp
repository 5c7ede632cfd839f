#pragma once
// Counts of a document body: words and characters.
//
// STAND-IN: until the shared counting routine lands (core/counts), this holds
// a plain counter of its own: words are runs between white space that hold a
// letter or digit, characters are the code points that are not white space.
// Every caller counts through count_text, so replacing this file is the only
// change needed when the shared routine arrives.

#include <cstdint>
#include <string_view>

#include "platform/json/json_form.hpp"

namespace vorin {

struct Counts {
  std::uint32_t words = 0;
  std::uint32_t chars = 0;
  bool operator==(const Counts&) const = default;
};

constexpr auto json_form(JsonFormOf<Counts>) {
  return json_record("Counts", json_field("words", &Counts::words), json_field("chars", &Counts::chars));
}

Counts count_text(std::string_view text);

}  // namespace vorin
