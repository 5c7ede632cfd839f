/*
 * Appends the texts in order, with the separator put before each but the first.
 */
#include "core/text/join_texts.hpp"

namespace vorin {

std::string join_texts(std::span<const std::string> texts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += separator;
    out += texts[i];
  }
  return out;
}

}  // namespace vorin
