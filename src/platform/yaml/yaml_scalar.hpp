#pragma once
// The scalar resolver of the YAML 1.2 core schema. Only plain scalars are
// resolved: "~", "null", "Null", "NULL" and the empty value are null;
// true/false (also True, TRUE, ...) are booleans; decimal, "0o" octal and
// "0x" hexadecimal integers; decimal floats with exponents, ".inf", ".nan".
// "yes", "no", "on", "off" stay texts. Quoted and block scalars are texts.

#include <cstdint>
#include <string_view>

#include "platform/yaml/yaml_node.hpp"

namespace vorin {

enum class YamlScalarType { Null, Bool, Int, Float, Text };

struct YamlScalarValue {
  YamlScalarType type = YamlScalarType::Text;
  bool boolean = false;
  // Int: `integer` when it fits a signed 64-bit number, else `unsigned_integer`
  // with `is_unsigned` set. Integers beyond 64 bits resolve as Float.
  std::int64_t integer = 0;
  std::uint64_t unsigned_integer = 0;
  bool is_unsigned = false;
  double number = 0;  // Float
};

// The core schema reading of a plain scalar's text.
YamlScalarValue resolve_plain_scalar(std::string_view text);

// The reading of a scalar node: its style and explicit tag first ("!!str"
// and "!" give text, "!!null" null; "!!bool", "!!int", "!!float" resolve the
// text and fall back to text), then the core schema for plain scalars.
YamlScalarValue resolve_scalar(const YamlNode& scalar);

// Whether a text written as a plain scalar would read back as something
// other than that text.
inline bool plain_text_reads_as_other_type(std::string_view text) {
  return resolve_plain_scalar(text).type != YamlScalarType::Text;
}

}  // namespace vorin
