/*
 * Each test looks for one byte outside an allowed ASCII set. The bytes of a non-ASCII character
 * lie outside all three sets.
 */
#include "core/text/id_chars.hpp"

#include <algorithm>

namespace vorin {
namespace {

bool is_ascii_alnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

bool has_non_alnum(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char c) { return !is_ascii_alnum(c); });
}

// Nothing is skipped: "a-b_1" gives false, "a b" gives true.
bool skip_id_chars(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(),
                     [](char c) { return !is_ascii_alnum(c) && c != '-' && c != '_'; });
}

// Upper-case letters count as outside here.
bool has_non_key_byte(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(),
                     [](char c) { return !((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'); });
}

}  // namespace vorin
