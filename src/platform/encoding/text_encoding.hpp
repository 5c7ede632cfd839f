#pragma once
// Decoding text of a known encoding into UTF-8, as the WHATWG Encoding
// Standard's decode does: malformed or unmapped bytes become U+FFFD (never the
// U+001A the conversion library substitutes by default), and a UTF-8 or
// UTF-16 byte-order mark at the start overrides the encoding.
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
