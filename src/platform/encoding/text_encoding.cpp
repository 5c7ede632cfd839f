/*
 * Turns bytes in a declared encoding into UTF-8. A byte order mark, when allowed, overrides the
 * declared encoding. UTF-8, the replacement encoding, x-user-defined and plain ASCII are dealt
 * with directly; single-byte encodings go through a table of 256 ready texts, and the rest through
 * an ICU converter. The tables are themselves filled by that converter, except where own_mapping
 * has an answer, and are built once per encoding and shared between threads. Malformed input does
 * not fail: a callback puts U+FFFD in its place.
 */
#include "platform/encoding/text_encoding.hpp"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>

#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "base/ascii.hpp"
#include "base/utf8.hpp"

namespace vorin {
namespace {

struct ConverterDeleter {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterDeleter>;

// The library names tried for each encoding, the first that opens wins.
std::vector<const char*> converter_names(TextEncoding encoding) {
  // An empty list means that no converter is opened for the encoding, and open_converter then
  // returns null.
  switch (encoding) {
    case TextEncoding::utf8: return {"UTF-8"};
    case TextEncoding::utf16le: return {"UTF-16LE"};
    case TextEncoding::utf16be: return {"UTF-16BE"};
    case TextEncoding::windows_874: return {"windows-874-2000", "windows-874"};
    case TextEncoding::windows_1250: return {"windows-1250"};
    case TextEncoding::windows_1251: return {"windows-1251"};
    case TextEncoding::windows_1252: return {"windows-1252"};
    case TextEncoding::windows_1253: return {"windows-1253"};
    case TextEncoding::windows_1254: return {"windows-1254"};
    case TextEncoding::windows_1255: return {"windows-1255"};
    case TextEncoding::windows_1256: return {"windows-1256"};
    case TextEncoding::windows_1257: return {"windows-1257"};
    case TextEncoding::windows_1258: return {"windows-1258"};
    case TextEncoding::macintosh: return {"macintosh", "x-mac-roman"};
    case TextEncoding::shift_jis: return {"windows-31j", "Shift_JIS"};
    // The standard reads GBK with the gb18030 decoder, and EUC-KR as windows-949.
    case TextEncoding::gbk: return {"gb18030", "GBK"};
    case TextEncoding::euc_kr: return {"windows-949", "EUC-KR"};
    case TextEncoding::big5: return {"Big5-HKSCS", "Big5"};
    case TextEncoding::ibm866: return {"ibm-866"};
    case TextEncoding::iso_8859_2: return {"ISO-8859-2"};
    case TextEncoding::iso_8859_3: return {"ISO-8859-3"};
    case TextEncoding::iso_8859_4: return {"ISO-8859-4"};
    case TextEncoding::iso_8859_5: return {"ISO-8859-5"};
    case TextEncoding::iso_8859_6: return {"ISO-8859-6"};
    case TextEncoding::iso_8859_7: return {"ISO-8859-7"};
    // Logical or visual order is the reader's matter: the bytes mean the same characters.
    case TextEncoding::iso_8859_8:
    case TextEncoding::iso_8859_8_i: return {"ISO-8859-8"};
    case TextEncoding::iso_8859_10: return {"ISO-8859-10"};
    case TextEncoding::iso_8859_13: return {"ISO-8859-13"};
    case TextEncoding::iso_8859_14: return {"ISO-8859-14"};
    case TextEncoding::iso_8859_15: return {"ISO-8859-15"};
    case TextEncoding::iso_8859_16: return {};  // our own table below
    case TextEncoding::koi8_r: return {"KOI8-R"};
    case TextEncoding::koi8_u: return {"KOI8-U"};
    case TextEncoding::x_mac_cyrillic: return {"x-mac-cyrillic"};
    case TextEncoding::gb18030: return {"gb18030"};
    case TextEncoding::euc_jp: return {"euc-jp-2007", "EUC-JP"};
    case TextEncoding::iso_2022_jp: return {"ISO-2022-JP"};
    case TextEncoding::replacement:
    case TextEncoding::x_user_defined: return {};
  }
  return {"windows-1252"};
}

// Compares positions in the enumeration, so the Windows encodings must stay together there, from
// windows_874 to windows_1258.
bool is_windows_single_byte(TextEncoding encoding) {
  return encoding >= TextEncoding::windows_874 && encoding <= TextEncoding::windows_1258;
}

// Unmapped bytes 0x80 to 0x9F of the Windows single-byte encodings are the C1
// controls of the same number, as the standard's tables give them; every
// other malformed or unmapped sequence is one U+FFFD.
void substitute_replacement(const void* context, UConverterToUnicodeArgs* args, const char* bytes, int32_t length,
                            UConverterCallbackReason reason, UErrorCode* error) {
  // ICU's reasons are ordered: unassigned, illegal and irregular come first, and those after them
  // carry no bytes to replace.
  if (reason > UCNV_IRREGULAR) return;  // reset, close, clone
  // The context is non-null only for Windows single-byte encodings. There an unassigned 0x81
  // becomes U+0081, while an unassigned 0xFF becomes U+FFFD.
  const bool c1 = context != nullptr && reason == UCNV_UNASSIGNED && length == 1 &&
                  static_cast<unsigned char>(bytes[0]) >= 0x80 && static_cast<unsigned char>(bytes[0]) <= 0x9F;
  const UChar out = c1 ? static_cast<UChar>(static_cast<unsigned char>(bytes[0])) : static_cast<UChar>(0xFFFD);
  *error = U_ZERO_ERROR;
  // ICU calls the callback with the failure already in error. It has to be cleared first, or this
  // write would do nothing and the conversion would stop at the bad sequence.
  ucnv_cbToUWriteUChars(args, &out, 1, 0, error);
}

// A name that fails to open, or a converter that does not accept the callback, is dropped and the
// next name is tried.
ConverterPtr open_converter(TextEncoding encoding) {
  for (const char* name : converter_names(encoding)) {
    UErrorCode error = U_ZERO_ERROR;
    ConverterPtr converter(ucnv_open(name, &error));
    if (U_FAILURE(error) || !converter) continue;
    // Only the address matters, as a non-null sign for the callback. It is static so that it
    // outlives every converter that holds it.
    static int windows_marker = 1;
    const void* context = is_windows_single_byte(encoding) ? &windows_marker : nullptr;
    ucnv_setToUCallBack(converter.get(), substitute_replacement, context, nullptr, nullptr, &error);
    if (U_FAILURE(error)) continue;
    return converter;
  }
  return nullptr;
}

// Joins surrogate pairs and writes each character as UTF-8. A pair must lie within one call, as a
// half at the end of the units counts as unpaired.
void append_utf16(std::string& out, const UChar* units, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    char32_t code = units[i];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      // An unpaired surrogate is not a character and has no valid UTF-8 form.
      code = 0xFFFD;
    }
    append_utf8(out, code);
  }
}

// This too rests on the order of the enumeration: an encoding placed between ibm866 and
// x_mac_cyrillic is decoded byte by byte.
bool is_single_byte(TextEncoding encoding) {
  return is_windows_single_byte(encoding) || encoding == TextEncoding::macintosh ||
         (encoding >= TextEncoding::ibm866 && encoding <= TextEncoding::x_mac_cyrillic);
}

// ISO-8859-16, which the library has no table for: bytes 0xA0 to 0xFF (below them as
// ISO-8859-1).
constexpr std::array<char16_t, 96> kIso8859_16High = {
    0x00A0, 0x0104, 0x0105, 0x0141, 0x20AC, 0x201E, 0x0160, 0x00A7, 0x0161, 0x00A9, 0x0218, 0x00AB, 0x0179, 0x00AD,
    0x017A, 0x017B, 0x00B0, 0x00B1, 0x010C, 0x0142, 0x017D, 0x201D, 0x00B6, 0x00B7, 0x017E, 0x010D, 0x0219, 0x00BB,
    0x0152, 0x0153, 0x0178, 0x017C, 0x00C0, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0106, 0x00C6, 0x00C7, 0x00C8, 0x00C9,
    0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, 0x0110, 0x0143, 0x00D2, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x015A,
    0x0170, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0118, 0x021A, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x0107,
    0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x0111, 0x0144, 0x00F2, 0x00F3,
    0x00F4, 0x0151, 0x00F6, 0x015B, 0x0171, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0119, 0x021B, 0x00FF,
};

// The one byte's text where the standard's table differs from the library's.
std::optional<char32_t> own_mapping(TextEncoding encoding, unsigned char byte) {
  // ASCII bytes stand for themselves in the encodings that use the table, so no converter is
  // opened for them.
  if (byte < 0x80) return byte;
  if (encoding == TextEncoding::iso_8859_16) return byte < 0xA0 ? char32_t{byte} : char32_t{kIso8859_16High[byte - 0xA0]};
  // The standard's KOI8-U has the Belarusian short u where the library has box lines.
  if (encoding == TextEncoding::koi8_u && byte == 0xAE) return 0x045E;
  if (encoding == TextEncoding::koi8_u && byte == 0xBE) return 0x040E;
  return std::nullopt;
}

std::string decode_with_converter(std::string_view bytes, TextEncoding encoding);

// The UTF-8 text of each byte of a single-byte encoding, built once.
using ByteTable = std::array<std::string, 256>;

// The encoding's number is the index, so it must stay below 64. The first caller for an encoding
// fills its table while others wait; afterwards the table is only read, and the reference stays
// valid.
const ByteTable& byte_table(TextEncoding encoding) {
  static std::array<ByteTable, 64> tables;
  static std::array<std::once_flag, 64> built;
  const auto index = static_cast<std::size_t>(encoding);
  std::call_once(built[index], [&] {
    for (int byte = 0; byte < 256; ++byte) {
      std::string& text = tables[index][static_cast<std::size_t>(byte)];
      if (const auto own = own_mapping(encoding, static_cast<unsigned char>(byte))) {
        append_utf8(text, *own);
        continue;
      }
      const char one = static_cast<char>(byte);
      // Opens a converter for this one byte, which is costly but happens once per table entry. An
      // unmapped byte gets the callback's substitute as its text.
      text = decode_with_converter(std::string_view(&one, 1), encoding);
    }
  });
  return tables[index];
}


}  // namespace

// The three marks differ in their first byte, so at most one can match. The length tells the
// caller how many bytes to drop before decoding.
std::optional<BomSniff> sniff_bom(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return BomSniff{TextEncoding::utf8, 3};
  if (bytes.starts_with("\xFE\xFF")) return BomSniff{TextEncoding::utf16be, 2};
  if (bytes.starts_with("\xFF\xFE")) return BomSniff{TextEncoding::utf16le, 2};
  return std::nullopt;
}

std::string decode_text(std::string_view bytes, TextEncoding encoding, bool use_bom) {
  if (use_bom) {
    if (auto bom = sniff_bom(bytes)) {
      bytes.remove_prefix(bom->length);
      encoding = bom->encoding;
    }
  }
  // Tested after the mark is removed, so a text of nothing but a mark is empty, as is an empty
  // text in the replacement encoding.
  if (bytes.empty()) return {};
  if (encoding == TextEncoding::utf8) return lossy_utf8(bytes);
  // The whole input, whatever its length, becomes a single U+FFFD.
  if (encoding == TextEncoding::replacement) return "\xEF\xBF\xBD";
  if (encoding == TextEncoding::x_user_defined) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
      const auto byte = static_cast<unsigned char>(c);
      // Bytes from 0x80 up land in the private use area: 0x80 becomes U+F780 and 0xFF becomes
      // U+F7FF.
      append_utf8(out, byte < 0x80 ? char32_t{byte} : static_cast<char32_t>(0xF780 + byte - 0x80));
    }
    return out;
  }
  // UTF-16 must not take the ASCII shortcut: the bytes 0x41 0x00 are both in the ASCII range but
  // make one letter in little-endian order.
  const bool utf16 = encoding == TextEncoding::utf16le || encoding == TextEncoding::utf16be;
  // ISO-2022-JP's escapes are ASCII bytes that change what follows.
  if (!utf16 && encoding != TextEncoding::iso_2022_jp && is_ascii(bytes)) return std::string(bytes);
  if (is_single_byte(encoding)) {
    const ByteTable& table = byte_table(encoding);
    std::string out;
    // Characters beyond ASCII take two or more bytes in UTF-8; the extra half is only a first
    // guess, and the string grows if needed.
    out.reserve(bytes.size() + bytes.size() / 2);
    // The cast keeps bytes from 0x80 up from becoming negative indices where char is signed.
    for (char c : bytes) out += table[static_cast<unsigned char>(c)];
    return out;
  }
  return decode_with_converter(bytes, encoding);
}

namespace {

// Converts through a fixed buffer, one filling at a time, with the converter keeping its state
// between rounds. When no converter opens, the bytes are read as UTF-8 instead.
std::string decode_with_converter(std::string_view bytes, TextEncoding encoding) {
  ConverterPtr converter = open_converter(encoding);
  if (!converter) return lossy_utf8(bytes);

  std::string out;
  out.reserve(bytes.size());
  UChar buffer[4096];
  const char* source = bytes.data();
  const char* const source_end = bytes.data() + bytes.size();
  // A surrogate pair split between two buffers is carried over.
  std::vector<UChar> carried;
  while (true) {
    UChar* target = buffer;
    UErrorCode error = U_ZERO_ERROR;
    // Moves source forward past what was read. The flush flag is true because all the input is at
    // hand, so a sequence cut off at the end reaches the callback instead of being held back for
    // more.
    ucnv_toUnicode(converter.get(), &target, buffer + std::size(buffer), &source, source_end, nullptr, true, &error);
    std::vector<UChar> units(carried);
    units.insert(units.end(), buffer, target);
    carried.clear();
    // A full buffer is the one error that means there is more to fetch; any other outcome ends the
    // loop after this round's units are written.
    const bool more = error == U_BUFFER_OVERFLOW_ERROR;
    // If the buffer ends on D83D, that unit waits and is put before the next round's DE00; written
    // now, each half would become U+FFFD.
    if (more && !units.empty() && units.back() >= 0xD800 && units.back() <= 0xDBFF) {
      carried.push_back(units.back());
      units.pop_back();
    }
    append_utf16(out, units.data(), units.size());
    if (!more) break;
  }
  return out;
}

}  // namespace

}  // namespace vorin
