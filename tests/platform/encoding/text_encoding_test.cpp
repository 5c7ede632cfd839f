/*
 * Feeds decode_text byte strings in many encodings and compares the UTF-8 it returns. A table
 * covers first and last bytes, holes, cut-off sequences and byte-order marks; two more tests cover
 * decoding with the mark check turned off and inputs of many thousand bytes. The expected texts
 * are spelled as UTF-8 bytes, so they do not depend on the encoding of the source.
 */
#include "platform/encoding/text_encoding.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vorin {
namespace {

// The bytes are a std::string, not a C string, because UTF-16 input holds zero bytes that would
// otherwise end it early.
struct DecodeCase {
  const char* name;
  TextEncoding encoding;
  std::string bytes;
  std::string text;
};

TEST(TextEncoding, DecodesTheEdgeBytesOfEachEncoding) {
  // Inputs with zero bytes are built with an explicit length. Some literals are split in two
  // because a hex escape takes in every hex digit that follows: without the split, the letter b
  // after \xD8 would become part of the escape. In the UTF-16BE pair, D83D gives 0x3D * 0x400 =
  // 0xF400 and DE00 adds 0x200, so with 0x10000 the character is U+1F600, written F0 9F 98 80.
  const DecodeCase cases[] = {
      {"1252 euro", TextEncoding::windows_1252, "\x80", "\xE2\x82\xAC"},
      {"1252 hole is a C1 control", TextEncoding::windows_1252, "\x81", "\xC2\x81"},
      {"1252 last of the C1 range", TextEncoding::windows_1252, "\x9F", "\xC5\xB8"},
      {"1252 last byte", TextEncoding::windows_1252, "\xFF", "\xC3\xBF"},
      {"1251 letter", TextEncoding::windows_1251, "\xC0", "\xD0\x90"},
      {"1251 hole is a C1 control", TextEncoding::windows_1251, "\x98", "\xC2\x98"},
      {"874 first Thai letter", TextEncoding::windows_874, "\xA1", "\xE0\xB8\x81"},
      {"874 euro", TextEncoding::windows_874, "\x80", "\xE2\x82\xAC"},
      {"1250 letter", TextEncoding::windows_1250, "\x8A", "\xC5\xA0"},
      {"macintosh first high byte", TextEncoding::macintosh, "\x80", "\xC3\x84"},
      {"macintosh euro", TextEncoding::macintosh, "\xDB", "\xE2\x82\xAC"},
      {"macintosh last byte", TextEncoding::macintosh, "\xFF", "\xCB\x87"},
      {"Shift_JIS hiragana", TextEncoding::shift_jis, "\x82\xA0", "\xE3\x81\x82"},
      {"Shift_JIS backslash stays", TextEncoding::shift_jis, "\x5C", "\\"},
      {"Shift_JIS half-width katakana", TextEncoding::shift_jis, "\xA1", "\xEF\xBD\xA1"},
      {"Shift_JIS lead byte at the end", TextEncoding::shift_jis, "a\x82", "a\xEF\xBF\xBD"},
      {"GBK", TextEncoding::gbk, "\xC4\xE3", "\xE4\xBD\xA0"},
      {"GBK lead byte at the end", TextEncoding::gbk, "\xC4", "\xEF\xBF\xBD"},
      {"EUC-KR", TextEncoding::euc_kr, "\xB0\xA1", "\xEA\xB0\x80"},
      {"Big5", TextEncoding::big5, "\xA4\x40", "\xE4\xB8\x80"},
      {"Big5 lead byte at the end", TextEncoding::big5, "\xA4", "\xEF\xBF\xBD"},
      {"UTF-16LE", TextEncoding::utf16le, std::string("a\0", 2), "a"},
      {"UTF-16LE lone surrogate", TextEncoding::utf16le, std::string("\x00\xD8" "b\0", 4), "\xEF\xBF\xBD" "b"},
      {"UTF-16LE odd last byte", TextEncoding::utf16le, std::string("a\0b", 3), "a\xEF\xBF\xBD"},
      {"UTF-16BE pair", TextEncoding::utf16be, std::string("\xD8\x3D\xDE\x00", 4), "\xF0\x9F\x98\x80"},
      {"UTF-8 invalid byte", TextEncoding::utf8, "a\xFF", "a\xEF\xBF\xBD"},
      {"byte-order mark overrides", TextEncoding::windows_1252, "\xEF\xBB\xBF\xC3\xA9", "\xC3\xA9"},
      {"UTF-16 byte-order mark overrides", TextEncoding::windows_1252, std::string("\xFF\xFE" "a\0", 4), "a"},
      {"never the substitute control", TextEncoding::shift_jis, "\xFF", "\xEF\xBF\xBD"},
      {"IBM866 letter", TextEncoding::ibm866, "\x80", "\xD0\x90"},
      {"IBM866 controls stay ASCII", TextEncoding::ibm866, "\x1A\x1C\x7F\x80", "\x1A\x1C\x7F\xD0\x90"},
      {"ISO-8859-2", TextEncoding::iso_8859_2, "\xA1", "\xC4\x84"},
      {"ISO-8859-3 hole", TextEncoding::iso_8859_3, "\xA5", "\xEF\xBF\xBD"},
      {"ISO-8859-7 euro", TextEncoding::iso_8859_7, "\xA4", "\xE2\x82\xAC"},
      {"ISO-8859-8-I as ISO-8859-8", TextEncoding::iso_8859_8_i, "\xE0", "\xD7\x90"},
      {"ISO-8859-15 euro", TextEncoding::iso_8859_15, "\xA4", "\xE2\x82\xAC"},
      {"ISO-8859-16 S comma", TextEncoding::iso_8859_16, "\xAA", "\xC8\x98"},
      {"ISO-8859-16 C1 control", TextEncoding::iso_8859_16, "\x85", "\xC2\x85"},
      {"KOI8-R", TextEncoding::koi8_r, "\xC1", "\xD0\xB0"},
      {"KOI8-U short u", TextEncoding::koi8_u, "\xAE\xBE", "\xD1\x9E\xD0\x8E"},
      {"x-mac-cyrillic", TextEncoding::x_mac_cyrillic, "\x80\xFF", "\xD0\x90\xE2\x82\xAC"},
      {"gb18030 four bytes", TextEncoding::gb18030, "\x81\x30\x81\x30", "\xC2\x80"},
      {"EUC-JP", TextEncoding::euc_jp, "\xA4\xA2", "\xE3\x81\x82"},
      {"ISO-2022-JP", TextEncoding::iso_2022_jp, "\x1B$B$\"\x1B(Ba", "\xE3\x81\x82" "a"},
      {"replacement", TextEncoding::replacement, "abc", "\xEF\xBF\xBD"},
      {"replacement of nothing", TextEncoding::replacement, "", ""},
      {"x-user-defined", TextEncoding::x_user_defined, "a\x80\xFF", "a\xEF\x9E\x80\xEF\x9F\xBF"},
  };
  for (const DecodeCase& c : cases) {
    // The case name goes into the failure message, since the raw bytes alone would be hard to
    // recognise.
    SCOPED_TRACE(c.name);
    // The third argument is left out here, and a byte-order mark then wins over the encoding
    // passed in: FF FE followed by 61 00 is read as UTF-16LE even though windows-1252 was asked
    // for, and the mark is dropped.
    EXPECT_EQ(decode_text(c.bytes, c.encoding), c.text);
  }
}

TEST(TextEncoding, ByteOrderMarkIsTextWhenNotSniffed) {
  // With false, the three bytes of the mark are ordinary windows-1252 letters, EF, BB and BF, and
  // each becomes two bytes of UTF-8.
  EXPECT_EQ(decode_text("\xEF\xBB\xBF", TextEncoding::windows_1252, false), "\xC3\xAF\xC2\xBB\xC2\xBF");
}

TEST(TextEncoding, LongInputsCrossTheConversionBuffer) {
  std::string bytes;
  // Each character is two bytes in and three bytes out, so 10000 bytes become 15000, and input and
  // output reach any fixed buffer size at different characters.
  for (int i = 0; i < 5000; ++i) bytes += "\x82\xA0";
  std::string expected;
  for (int i = 0; i < 5000; ++i) expected += "\xE3\x81\x82";
  EXPECT_EQ(decode_text(bytes, TextEncoding::shift_jis), expected);
  std::string pairs;
  std::string emoji;
  for (int i = 0; i < 3000; ++i) {
    pairs += std::string("\x3D\xD8\x00\xDE", 4);
    emoji += "\xF0\x9F\x98\x80";
  }
  // The leading letter takes two bytes, so every surrogate pair starts two bytes past a multiple
  // of four. A buffer edge at a multiple of four then falls between the two halves of a pair,
  // which must still be joined into one character.
  EXPECT_EQ(decode_text("a" + std::string(1, '\0') + pairs, TextEncoding::utf16le), "a" + emoji);
}

}  // namespace
}  // namespace vorin
