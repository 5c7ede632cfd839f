#pragma once
// Text forms of floating-point numbers.

#include <string>

namespace vorin {

// The written form: shortest digits that read back to the same value; plain
// notation when the power of ten of the first digit lies in -5..15 (a whole
// number keeps ".0"), otherwise "1.5e-7" / "1e+16"; zero is "0.0"; NaN and
// infinities are "null".
void append_json_float(std::string& out, double value);
void append_json_float(std::string& out, float value);

// The form used inside reading errors ("floating point `1.0`"): shortest digits,
// always in plain notation, ".0" appended when there is no fraction.
std::string plain_float_text(double value);

}  // namespace vorin
