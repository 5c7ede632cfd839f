/*
 * Checks a field key byte by byte against plain ASCII ranges, so the locale has no influence.
 */
#include "core/collections/field_key.hpp"

namespace vorin {

bool is_valid_field_key(std::string_view key) {
  if (key.empty() || key.size() > 32) return false;
  if (key[0] < 'a' || key[0] > 'z') return false;
  for (char c : key.substr(1)) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace vorin
