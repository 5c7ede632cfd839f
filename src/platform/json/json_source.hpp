#pragma once
// The two places records are read from, behind one interface, so that one
// decoder per type serves both:
//
//   JsonTextReader  - a whole JSON text (the program's own files): strict
//                     syntax, nesting limit, repeated keys visible, every error
//                     with its line and column.
//   JsonValueReader - an already-parsed nlohmann::json (command arguments,
//                     stored values): no positions, repeated keys already
//                     collapsed, its own texts for a few shape errors.
//
// Both offer, for the value at the read point:
//   peek()                           what kind of value stands there
//   read_null / read_bool / read_number / read_string / read_any / skip_value
//   fail_type(expecting)             "invalid type: <found>, expected <expecting>"
//   fail(message), fix_position()    an error of a decoding rule, and its position
//   begin_object / next_key / begin_member_value / end_object / settle_object
//   begin_array / next_element / end_array / end_fixed_array / settle_array
//   read_enum(names, index)          a plain enum (string or single-key object)
//   find_tag(tag, names, index)      the tag of a tagged object, leaving the
//                                    read point on the object
// Each returns false once an error is recorded; the error is then final.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "platform/json/json_read_messages.hpp"

namespace vorin {

enum class JsonPeek { null, boolean, number, string, array, object, other, end };

// Reads a string that must be one of `names` (an enum value or a tag).
template <class Source>
bool read_variant_name(Source& source, std::span<const std::string_view> names, std::size_t& index) {
  std::string name;
  if (!source.read_string(name, "variant identifier")) return false;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) {
      index = i;
      return true;
    }
  }
  source.fail(unknown_variant_message(name, names));
  source.fix_position();
  return false;
}

}  // namespace vorin
