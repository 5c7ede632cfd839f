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
  }
  return {"windows-1252"};
}

bool is_windows_single_byte(TextEncoding encoding) {
  return encoding >= TextEncoding::windows_874 && encoding <= TextEncoding::windows_1258;
}

// Unmapped bytes 0x80 to 0x9F of the Windows single-byte encodings are the C1
// controls of the same number, as the standard's tables give them; every
// other malformed or unmapped sequence is one U+FFFD.
void substitute_replacement(const void* context, UConverterToUnicodeArgs* args, const char* bytes, int32_t length,
                            UConverterCallbackReason reason, UErrorCode* error) {
  if (reason > UCNV_IRREGULAR) return;  // reset, close, clone
  const bool c1 = context != nullptr && reason == UCNV_UNASSIGNED && length == 1 &&
                  static_cast<unsigned char>(bytes[0]) >= 0x80 && static_cast<unsigned char>(bytes[0]) <= 0x9F;
  const UChar out = c1 ? static_cast<UChar>(static_cast<unsigned char>(bytes[0])) : static_cast<UChar>(0xFFFD);
  *error = U_ZERO_ERROR;
  ucnv_cbToUWriteUChars(args, &out, 1, 0, error);
}

ConverterPtr open_converter(TextEncoding encoding) {
  for (const char* name : converter_names(encoding)) {
    UErrorCode error = U_ZERO_ERROR;
    ConverterPtr converter(ucnv_open(name, &error));
    if (U_FAILURE(error) || !converter) continue;
    static int windows_marker = 1;
    const void* context = is_windows_single_byte(encoding) ? &windows_marker : nullptr;
    ucnv_setToUCallBack(converter.get(), substitute_replacement, context, nullptr, nullptr, &error);
    if (U_FAILURE(error)) continue;
    return converter;
  }
  return nullptr;
}

void append_utf16(std::string& out, const UChar* units, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    char32_t code = units[i];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = 0xFFFD;
    }
    append_utf8(out, code);
  }
}

bool is_single_byte(TextEncoding encoding) {
  return is_windows_single_byte(encoding) || encoding == TextEncoding::macintosh;
}

std::string decode_with_converter(std::string_view bytes, TextEncoding encoding);

// The UTF-8 text of each byte of a single-byte encoding, built once.
using ByteTable = std::array<std::string, 256>;

const ByteTable& byte_table(TextEncoding encoding) {
  static std::array<ByteTable, 32> tables;
  static std::array<std::once_flag, 32> built;
  const auto index = static_cast<std::size_t>(encoding);
  std::call_once(built[index], [&] {
    for (int byte = 0; byte < 256; ++byte) {
      const char one = static_cast<char>(byte);
      tables[index][static_cast<std::size_t>(byte)] = decode_with_converter(std::string_view(&one, 1), encoding);
    }
  });
  return tables[index];
}


}  // namespace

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
  if (bytes.empty()) return {};
  if (encoding == TextEncoding::utf8) return lossy_utf8(bytes);
  const bool utf16 = encoding == TextEncoding::utf16le || encoding == TextEncoding::utf16be;
  if (!utf16 && is_ascii(bytes)) return std::string(bytes);
  if (is_single_byte(encoding)) {
    const ByteTable& table = byte_table(encoding);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (char c : bytes) out += table[static_cast<unsigned char>(c)];
    return out;
  }
  return decode_with_converter(bytes, encoding);
}

namespace {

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
    ucnv_toUnicode(converter.get(), &target, buffer + std::size(buffer), &source, source_end, nullptr, true, &error);
    std::vector<UChar> units(carried);
    units.insert(units.end(), buffer, target);
    carried.clear();
    const bool more = error == U_BUFFER_OVERFLOW_ERROR;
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
