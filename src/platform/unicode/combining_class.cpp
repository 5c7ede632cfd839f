/*
 * Reads ICU's combining class, answering 0 directly for characters below U+0300.
 */
#include "platform/unicode/combining_class.hpp"

#include <unicode/uchar.h>

namespace vorin {

std::uint8_t canonical_combining_class(char32_t c) {
  if (c < 0x300) return 0;
  return u_getCombiningClass(static_cast<UChar32>(c));
}

}  // namespace vorin
