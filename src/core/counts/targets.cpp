/*
 * Converts a count unit to and from its text, matched exactly; text that names neither unit gives
 * nothing.
 */
#include "core/counts/targets.hpp"

namespace vorin {

std::string_view count_unit_text(CountUnit unit) {
  return unit == CountUnit::Words ? "words" : "chars";
}

std::optional<CountUnit> count_unit_from_text(std::string_view text) {
  if (text == "words") return CountUnit::Words;
  if (text == "chars") return CountUnit::Chars;
  return std::nullopt;
}

}  // namespace vorin
