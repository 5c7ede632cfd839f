#pragma once
// Takes the next useful piece of a split text.

#include <iterator>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/unicode/trim.hpp"

namespace vorin {

// Takes pieces from [it, end) until one is not empty once white space is
// trimmed from both ends, and returns that piece trimmed; none when the
// pieces run out. Pieces before it are consumed; `it` is left after it.
// Pieces are texts or contiguous ranges of chars.
template <class It, class End>
std::optional<std::string> next_nonempty_trimmed(It& it, End end) {
  while (it != end) {
    const auto& piece = *it;
    std::string_view text;
    if constexpr (std::is_convertible_v<decltype(piece), std::string_view>) {
      text = piece;
    } else {
      text = std::string_view(std::ranges::data(piece), std::ranges::size(piece));
    }
    std::string trimmed(trim_white_space(text));
    ++it;
    if (!trimmed.empty()) return trimmed;
  }
  return std::nullopt;
}

}  // namespace vorin
