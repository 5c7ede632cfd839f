/*
 * Checks that png_chunks_fit refuses a PNG whose chunks declare more data than the file holds. The
 * cases patch the length field of the image data chunk or cut and extend the file's end, and
 * decode_picture must then agree with the check wherever the file still has its end chunk.
 */
#include <gtest/gtest.h>

#include "platform/picture/picture_decode.hpp"
#include "platform/picture/png_chunks_check.hpp"
#include "support/picture_fixtures.hpp"

namespace vorin {
namespace {

// Takes the offset of a chunk's length field and overwrites its four bytes, highest first. The
// string is passed by value, so the caller's PNG stays as it was.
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
TEST(PngChunksCheck, ChunksLongerThanTheFileAreRefused) {
  const std::string png = test::make_png(7, 5);
  // The length field comes right before the four-letter type, hence the step back of 4.
  const std::size_t data = png.find("IDAT") - 4;
  const std::size_t end = png.find("IEND") - 4;
  const std::uint32_t data_length = length_at(png, data);
  const std::string text_head = std::string("\0\0\0\x04", 4) + "tEXt";  // four bytes of text
  struct Case {
    std::string name;
    std::string bytes;
    bool decodes;
  };
  // A length of 0xFFFFFFFF would wrap to 11 if the 12 bytes of length, type and checksum were
  // added in 32 bits. The text chunk that passes ends right after its data, so a missing checksum
  // does not count as too long.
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
    EXPECT_EQ(png_chunks_fit(c.bytes), c.decodes);
    if (c.decodes) EXPECT_EQ(data_length, length_at(c.bytes, data));
  }
  for (const auto& c : cases) {
    if (c.name.starts_with("a text chunk")) continue;  // no end chunk: the decoder refuses it anyway
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decode_picture(c.bytes, PictureFormat::Png).has_value(), c.decodes);
  }
  // Bytes without a PNG signature pass this check.
  EXPECT_TRUE(png_chunks_fit("not a PNG"));
}

}  // namespace
}  // namespace vorin
