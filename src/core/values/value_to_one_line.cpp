/*
 * Flattens a value to one line through two functions that call each other: raw_line gives the text
 * by kind, and value_to_one_line collapses its white space and drops empty results.
 */
#include "core/values/value_to_one_line.hpp"

#include "platform/json/json_value_writer.hpp"
#include "platform/unicode/collapse_white_space.hpp"

namespace vorin {

namespace {

std::string raw_line(const PlainValue& value) {
  if (value.is_string()) return value.get_ref<const std::string&>();
  if (value.is_array()) {
    std::string out;
    for (const auto& item : value) {
      const auto line = value_to_one_line(item);
      // Skipping before the separator avoids stray "; ": ["a", null, ["b", "c"]] gives "a; b; c".
      if (!line) continue;
      if (!out.empty()) out += "; ";
      out += *line;
    }
    return out;
  }
  return json_value_text(value);
}

}  // namespace

std::optional<std::string> value_to_one_line(const PlainValue& value) {
  if (value.is_null()) return std::nullopt;
  std::string line = collapse_white_space(raw_line(value));
  if (line.empty()) return std::nullopt;
  return line;
}

}  // namespace vorin
