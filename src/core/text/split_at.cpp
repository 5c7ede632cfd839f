/*
 * The pieces are views into the caller's text and must not outlive it.
 */
#include "core/text/split_at.hpp"

namespace vorin {

std::vector<std::string_view> split_at(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  while (true) {
    const std::size_t at = text.find(separator);
    // Without a further separator, substr takes the whole rest.
    pieces.push_back(text.substr(0, at));
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + 1);
  }
  return pieces;
}

}  // namespace vorin
