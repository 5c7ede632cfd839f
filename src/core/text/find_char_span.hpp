#pragma once
// Finding the first character of a text that a pattern accepts.

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

namespace vorin {

// The byte range [start, end) of the first character of the UTF-8 `text`
// (from byte `from` on) for which `pattern` holds; none when no character does.
std::optional<std::pair<std::size_t, std::size_t>> find_char_span(std::string_view text,
                                                                  const std::function<bool(char32_t)>& pattern,
                                                                  std::size_t from = 0);

}  // namespace vorin
