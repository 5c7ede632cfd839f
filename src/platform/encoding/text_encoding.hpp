#pragma once
// Decoding text of a known encoding into UTF-8, as the WHATWG Encoding
// Standard's decode does: malformed or unmapped bytes become U+FFFD (never the
// U+001A the conversion library substitutes by default), and a UTF-8 or
// UTF-16 byte-order mark at the start overrides the encoding.
//
// Single-byte encodings read bytes 0x00 to 0x7F as ASCII, whatever the library's table
// says (its IBM866 swaps three controls).
//
// Caveat: Big5 is read through the library's Big5-HKSCS table where it has
// one, else through its plain Big5 table, which lacks the HKSCS additions
// (those bytes then decode as U+FFFD).

#include <optional>
#include <string>
#include <string_view>

namespace vorin {

enum class TextEncoding {
  utf8,
  utf16le,
  utf16be,
  windows_874,
  windows_1250,
  windows_1251,
  windows_1252,
  windows_1253,
  windows_1254,
  windows_1255,
  windows_1256,
  windows_1257,
  windows_1258,
  macintosh,
  shift_jis,
  gbk,
  euc_kr,
  big5,
  ibm866,
  iso_8859_2,
  iso_8859_3,
  iso_8859_4,
  iso_8859_5,
  iso_8859_6,
  iso_8859_7,
  iso_8859_8,
  iso_8859_8_i,
  iso_8859_10,
  iso_8859_13,
  iso_8859_14,
  iso_8859_15,
  iso_8859_16,
  koi8_r,
  koi8_u,
  x_mac_cyrillic,
  gb18030,
  euc_jp,
  iso_2022_jp,
  // Labels of encodings that are not read (ISO-2022-KR, HZ, ...): any input is one U+FFFD.
  replacement,
  // Bytes 0x80 to 0xFF as U+F780 to U+F7FF.
  x_user_defined,
};

// Decodes the whole input; with `use_bom`, a byte-order mark at the start
// picks UTF-8 or UTF-16 instead and is dropped.
std::string decode_text(std::string_view bytes, TextEncoding encoding, bool use_bom = true);

// The encoding a byte-order mark at the start names, with the mark's length.
struct BomSniff {
  TextEncoding encoding;
  std::size_t length;
};
std::optional<BomSniff> sniff_bom(std::string_view bytes);

}  // namespace vorin
