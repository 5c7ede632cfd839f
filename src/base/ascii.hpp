#pragma once
// Plain ASCII checks for the fast paths that skip the Unicode tables when a text
// holds no byte above 0x7f.

#include <string>
#include <string_view>

namespace vorin {

// Every byte below 0x80.
inline bool is_ascii(std::string_view text) {
  unsigned char any = 0;
  for (const char c : text) any |= static_cast<unsigned char>(c);
  return any < 0x80;
}

// The ASCII lower case of a byte ("A".."Z" only; every other byte as it is).
inline char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The text with its ASCII letters in lower case.
inline std::string ascii_lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_lower(c);
  return out;
}

}  // namespace vorin
