#pragma once
// The values of front matter that stand on one line in forms whose YAML
// reading is beyond doubt: plain scalars, quoted scalars without escapes
// ('it''s', "a, b") and flow collections of those ("[a, 'b c']",
// "{ relation: father, of: k3x9abcd }"), as our own writers emit them. Each
// reader answers none for anything else (the full YAML reader then decides),
// and where it answers, the value is what the full reader gives.

#include <optional>
#include <string>
#include <string_view>

#include "core/values/plain_value.hpp"

namespace vorin {

// A character of a key read here: a letter, a digit, '_' or '-' (never first).
bool is_simple_key_char(char c);

// A plain scalar with no indicator first, no ": " or " #", no tab or control
// character and no line-break-like code point (in a flow collection, no comma,
// bracket, brace or colon at all either).
bool is_simple_plain_scalar(std::string_view text, bool in_flow);

// The core schema reading of a plain scalar: null, a boolean, a number or the text.
PlainValue plain_scalar_value(std::string_view text);

// The text of a whole single- or double-quoted scalar (the double-quoted one
// without any escape).
std::optional<std::string> read_quoted_line_scalar(std::string_view text);

// A whole flow sequence or mapping on one line: items and values simple plain
// or quoted scalars or flow collections again, mapping keys made of key
// characters, each written once.
std::optional<PlainValue> read_flow_line_value(std::string_view text);

}  // namespace vorin
