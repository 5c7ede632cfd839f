#pragma once
// The decimal text of a 64-bit float as the JSON writer writes it: the
// shortest digits that read back to the same value; plain notation when the
// power of ten of the first digit lies in -5..15 (a whole number keeps
// ".0"), else exponent notation ("1e+16", "1.5e-7"); zero is "0.0".
// Only for finite values.

#include <string>

namespace vorin {

std::string float_decimal_text(double value);

}  // namespace vorin
