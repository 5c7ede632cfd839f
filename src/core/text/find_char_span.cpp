/*
 * Steps through the text one decoded character at a time and stops at the first the predicate
 * accepts.
 */
#include "core/text/find_char_span.hpp"

#include <algorithm>

#include "base/utf8.hpp"

namespace vorin {

std::optional<std::pair<std::size_t, std::size_t>> find_char_span(std::string_view text,
                                                                  const std::function<bool(char32_t)>& pattern,
                                                                  std::size_t from) {
  for (std::size_t i = from; i < text.size();) {
    char32_t c = 0;
    // A decode that reports zero bytes still moves one byte on, so the loop ends.
    const std::size_t next = i + std::max<std::size_t>(1, decode_utf8(text, i, c));
    if (pattern(c)) return std::pair{i, next};
    i = next;
  }
  return std::nullopt;
}

}  // namespace vorin
