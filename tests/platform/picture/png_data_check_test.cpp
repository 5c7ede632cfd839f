/*
 * Checks that png_data_fits refuses a PNG whose chunks overrun the file or whose image data
 * inflates well past the rows its header calls for. The first test patches an encoded PNG; the
 * second builds files from nothing, with interlaced_rows producing the row bytes and png_of
 * wrapping them in chunks. Since the rows are stored without compression, the inflated size is
 * exactly the length of the string passed in, which lets the cases sit right at the edge. The
 * decoder must reach the same answer as the check.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "platform/picture/picture_decode.hpp"
#include "platform/picture/png_data_check.hpp"
#include "support/picture_fixtures.hpp"

namespace vorin {
namespace {

// The offset is that of the length field, which is written highest byte first.
std::string with_length(std::string png, std::size_t chunk, std::uint32_t length) {
  for (int i = 0; i < 4; ++i) png[chunk + i] = static_cast<char>(length >> (24 - 8 * i));
  return png;
}

std::uint32_t length_at(const std::string& png, std::size_t chunk) {
  std::uint32_t length = 0;
  for (int i = 0; i < 4; ++i) length = length << 8 | static_cast<std::uint8_t>(png[chunk + i]);
  return length;
}

// The encoder's PNG with one chunk's declared length or the file's end changed.
TEST(PngDataFits, ChunksLongerThanTheFileAreRefused) {
  const std::string png = test::make_png(7, 5);
  // Stepping back 4 from the type name lands on the chunk's length field.
  const std::size_t data = png.find("IDAT") - 4;
  const std::size_t end = png.find("IEND") - 4;
  const std::uint32_t data_length = length_at(png, data);
  const std::string text_head = std::string("\0\0\0\x04", 4) + "tEXt";  // four bytes of text
  struct Case {
    std::string name;
    std::string bytes;
    bool decodes;
  };
  // The two text chunk cases differ by one byte: four are declared, "abc" falls short and "abcd"
  // just fits, with no checksum after it.
  const std::vector<Case> cases = {
      {"as made", png, true},
      {"image data declaring 2 GiB", with_length(png, data, 0x7FFFFFF0u), false},
      {"image data declaring 4 GiB less one", with_length(png, data, 0xFFFFFFFFu), false},
      {"a text chunk one byte longer than the file", png.substr(0, end) + text_head + "abc", false},
      {"a text chunk ending where the file does", png.substr(0, end) + text_head + "abcd", true},
      {"the end chunk without its checksum", png.substr(0, png.size() - 4), true},
      {"bytes after the end chunk", png + "trailing", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(png_data_fits(c.bytes), c.decodes);
    if (c.decodes) EXPECT_EQ(data_length, length_at(c.bytes, data));
  }
  for (const auto& c : cases) {
    if (c.name.starts_with("a text chunk")) continue;  // no end chunk: the decoder refuses it anyway
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decode_picture(c.bytes, PictureFormat::Png).has_value(), c.decodes);
  }
  EXPECT_TRUE(png_data_fits("not a PNG"));
}

// A PNG of the given header and filtered rows, the rows in stored deflate blocks
// (the decoder checks no chunk checksum, so those are left zero).
std::string png_of(std::uint32_t width, std::uint32_t height, int depth, int colour, bool interlaced,
                   const std::string& rows) {
  auto be32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
  };
  auto chunk = [&](const char* type, const std::string& data) {
    // The length counts the data alone, without the type or the checksum.
    return be32(static_cast<std::uint32_t>(data.size())) + type + data + be32(0);
  };
  std::string zlib = "\x78\x01";
  // The Adler-32 sum that closes a zlib stream: a starts at 1 and adds up the bytes, b adds up the
  // values of a, both modulo 65521.
  std::uint32_t a = 1, b = 0;
  for (const char c : rows) {
    a = (a + static_cast<std::uint8_t>(c)) % 65521;
    b = (b + a) % 65521;
  }
  // A stored block holds at most 65,535 bytes because its length field has 16 bits. 200,002 bytes
  // make three full blocks and one of 3,397. The test for at == 0 writes one empty block even when
  // there are no rows, as the stream needs a final block.
  for (std::size_t at = 0; at == 0 || at < rows.size(); at += 65535) {
    const std::size_t n = std::min<std::size_t>(65535, rows.size() - at);
    // The block's first byte is 1 on the last block and 0 on the others. After it come the length
    // and its bitwise complement, both lowest byte first, unlike the big-endian numbers elsewhere
    // in a PNG.
    zlib += static_cast<char>(at + n >= rows.size() ? 1 : 0);
    zlib += {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8), static_cast<char>(~n & 0xFF),
             static_cast<char>((~n >> 8) & 0xFF)};
    zlib += rows.substr(at, n);
  }
  // The checksum is written with b in the upper 16 bits and a in the lower.
  zlib += be32(b << 16 | a);
  // After the size come bit depth, colour type, compression, filter method and interlacing.
  // Compression and filter method are 0, the only values the PNG standard defines.
  const std::string header = be32(width) + be32(height) +
                             std::string{static_cast<char>(depth), static_cast<char>(colour), 0, 0,
                                         static_cast<char>(interlaced ? 1 : 0)};
  return "\x89PNG\r\n\x1a\n" + chunk("IHDR", header) + chunk("IDAT", zlib) + chunk("IEND", "");
}

// The filtered rows of an interlaced image, pass by pass, read off the pattern
// that gives each pixel of an 8 x 8 tile its pass.
std::string interlaced_rows(std::uint32_t width, std::uint32_t height, int bits_per_pixel) {
  // Each digit is the pass, 1 to 7, that carries the pixel at that place; the pattern repeats
  // every 8 pixels both ways.
  constexpr const char* kTile[8] = {"16462646", "77777777", "56565656", "77777777",
                                    "36463646", "77777777", "56565656", "77777777"};
  std::string rows;
  for (char pass = '1'; pass <= '7'; ++pass) {
    for (std::uint32_t y = 0; y < height; ++y) {
      std::uint32_t pixels = 0;
      for (std::uint32_t x = 0; x < width; ++x) pixels += kTile[y % 8][x % 8] == pass;
      // A pass stores nothing for a row in which it has no pixels, not even the filter byte. In a
      // 5 x 3 image pass 3 starts at row 4 and so is missing altogether.
      if (pixels == 0) continue;
      rows += '\0';  // no filter
      // Each row is padded to whole bytes: 3 pixels of 2 bits take 1 byte, 17 take 5. The 5 x 3
      // RGB image comes to 45 pixel bytes and 7 filter bytes, 52 in all, against 48 without
      // interlacing.
      rows += std::string((pixels * bits_per_pixel + 7) / 8, '\x55');
    }
  }
  return rows;
}

// Image data that inflates past what the header's rows take is refused, however
// little room it takes in the file; the rows themselves, interlaced or not, pass.
TEST(PngDataFits, ImageDataInflatingPastTheRowsIsRefused) {
  struct Case {
    std::string name;
    std::string png;
    bool fits;
  };
  // Up to 4,096 bytes beyond the rows are tolerated. A grey pixel needs 2 bytes, filter and value,
  // so 4,098 pass and 4,099 do not. The 2 x 16,000 image takes 56,000 bytes interlaced and 48,000
  // plain, so a check that counted plain rows would refuse it even with that allowance.
  const std::vector<Case> cases = {
      {"one grey pixel", png_of(1, 1, 8, 0, false, std::string(2, '\0')), true},
      {"one grey pixel and 4,096 bytes more", png_of(1, 1, 8, 0, false, std::string(2 + 4096, '\0')), true},
      {"one grey pixel and 4,097 bytes more", png_of(1, 1, 8, 0, false, std::string(2 + 4097, '\0')), false},
      {"one grey pixel and 200,000 bytes more", png_of(1, 1, 8, 0, false, std::string(200'002, '\0')), false},
      {"interlaced 5 x 3 RGB", png_of(5, 3, 8, 2, true, interlaced_rows(5, 3, 24)), true},
      {"interlaced 17 x 9 grey of 2 bits", png_of(17, 9, 2, 0, true, interlaced_rows(17, 9, 2)), true},
      {"interlaced 2 x 16,000 grey (8,000 filter bytes more than plain rows)",
       png_of(2, 16000, 8, 0, true, interlaced_rows(2, 16000, 8)), true},
      {"interlaced 300 x 200 RGBA of 16 bits", png_of(300, 200, 16, 6, true, interlaced_rows(300, 200, 64)), true},
      {"interlaced 300 x 200 RGBA of 16 bits and 5,000 bytes more",
       png_of(300, 200, 16, 6, true, interlaced_rows(300, 200, 64) + std::string(5000, '\0')), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(png_data_fits(c.png), c.fits);
    EXPECT_EQ(decode_picture(c.png, PictureFormat::Png).has_value(), c.fits);
  }
}

}  // namespace
}  // namespace vorin
