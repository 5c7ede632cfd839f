#pragma once
// The names by which pages declare their encoding, as the WHATWG Encoding Standard
// lists them: a label, trimmed of ASCII white space and compared without regard to ASCII
// case, names one encoding.

#include <optional>
#include <string_view>

#include "platform/encoding/text_encoding.hpp"

namespace vorin {

std::optional<TextEncoding> encoding_for_label(std::string_view label);

// The encoding's own name ("UTF-8", "windows-1251", "ISO-8859-8-I", ...).
std::string_view encoding_name(TextEncoding encoding);

}  // namespace vorin
