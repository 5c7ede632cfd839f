/*
 * Runs small generated pictures of the supported formats through size detection, decoding,
 * resizing and encoding. One table of cases, format_cases, serves both the plain decoding test and
 * the pixel limit test, so a format added there is covered by both. Size detection reads only what
 * a file declares and can succeed where decoding fails; the tests for cut files and oversized
 * headers rely on that difference.
 */
#include <gtest/gtest.h>

#include "platform/picture/picture_decode.hpp"
#include "platform/picture/picture_encode.hpp"
#include "platform/picture/picture_format.hpp"
#include "platform/picture/picture_resize.hpp"
#include "support/picture_fixtures.hpp"

namespace vorin {
namespace {

// One picture with the facts expected of it. The width and height must match what the fixture call
// was given, since the tests compare both the declared and the decoded size with them.
struct FormatCase {
  std::string name;
  std::string bytes;
  PictureFormat format;
  std::uint32_t width;
  std::uint32_t height;
  bool has_alpha;
};

std::vector<FormatCase> format_cases() {
  return {
      {"png", test::make_png(7, 5), PictureFormat::Png, 7, 5, false},
      {"png with alpha", test::make_png(7, 5, true), PictureFormat::Png, 7, 5, true},
      {"jpeg", test::make_jpeg(9, 4), PictureFormat::Jpeg, 9, 4, false},
      {"gif", test::tiny_gif(), PictureFormat::Gif, 1, 1, true},
      {"bmp", test::make_bmp(3, 8), PictureFormat::Bmp, 3, 8, false},
      {"webp", test::make_webp(6, 6, false), PictureFormat::Webp, 6, 6, false},
      {"webp with alpha", test::make_webp(6, 6, true), PictureFormat::Webp, 6, 6, true},
      {"tiff", test::make_tiff(5, 3), PictureFormat::Tiff, 5, 3, false},
      {"tiff with alpha", test::make_tiff(5, 3, true), PictureFormat::Tiff, 5, 3, true},
  };
}

TEST(PictureCodecs, SizesAndDecodingOfEachFormat) {
  for (const auto& c : format_cases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(image_dimensions(c.bytes), (PictureSize{c.format, c.width, c.height}));
    const auto picture = decode_picture(c.bytes, c.format);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width, c.width);
    EXPECT_EQ(picture->height, c.height);
    // Decoding yields four bytes per pixel whether or not the file has alpha: the 7 x 5 PNG gives
    // 140 bytes in both variants, and only has_alpha tells them apart.
    EXPECT_EQ(picture->pixels.size(), std::size_t{c.width} * c.height * 4);
    EXPECT_EQ(picture->has_alpha, c.has_alpha);
  }
}

TEST(PictureCodecs, TruncatedAndForeignBytes) {
  const std::string png = test::make_png(40, 40);
  const std::string tiff = test::make_tiff(40, 40);
  struct Case {
    std::string name;
    std::string bytes;
    bool has_size;
  };
  // A PNG's signature takes 8 bytes and its header chunk 25, so a cut at 40 keeps the declared
  // size but loses the image data. A TIFF keeps its size in the directory, so a cut before that
  // leaves no size to report.
  const std::vector<Case> cases = {
      {"empty", "", false},
      {"text", "hello world", false},
      {"signature only", "\x89PNG\r\n\x1a\n", false},
      {"png cut after its header", png.substr(0, 40), true},
      {"tiff cut before its directory", tiff.substr(0, 200), false},
      {"RIFF that is no WebP", "RIFF\x10\0\0\0WAVEfmt ", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto size = image_dimensions(c.bytes);
    EXPECT_EQ(size.has_value(), c.has_size);
    // The format comes from the detected size, so decoding is tried only on files that were
    // recognised, and it must then fail.
    if (size) EXPECT_FALSE(decode_picture(c.bytes, size->format).has_value());
  }
}

TEST(PictureCodecs, DeclaredSizeAboveTheLimitIsNotDecoded) {
  for (const auto& c : format_cases()) {
    SCOPED_TRACE(c.name);
    // The limit is inclusive: the 9 x 4 JPEG is refused at 35 pixels and decoded at 36. For the 1
    // x 1 GIF the lower limit is 0, which must refuse the picture and not mean "no limit".
    const std::uint64_t pixels = std::uint64_t{c.width} * c.height;
    EXPECT_FALSE(decode_picture(c.bytes, c.format, pixels - 1).has_value());
    EXPECT_TRUE(decode_picture(c.bytes, c.format, pixels).has_value());
  }
  // A PNG header that declares 60000 x 60000 pixels.
  std::string huge = test::make_png(1, 1);
  // Bytes 16 to 19 hold the width and 20 to 23 the height, both big-endian; 0x0000EA60 is 60000.
  // No limit is passed below, so the default one has to refuse these 3.6 billion pixels.
  huge[16] = huge[20] = 0;
  huge[17] = huge[21] = 0;
  huge[18] = huge[22] = static_cast<char>(0xEA);
  huge[19] = huge[23] = 0x60;
  EXPECT_FALSE(decode_picture(huge, PictureFormat::Png).has_value());
}

TEST(PictureCodecs, ResizeAndEncodeRoundTrip) {
  const auto rgba = decode_picture(test::make_png(50, 20, true), PictureFormat::Png);
  ASSERT_TRUE(rgba.has_value());
  const auto smaller = resize_catmull_rom(*rgba, 25, 10);
  ASSERT_TRUE(smaller.has_value());
  const auto png = encode_png(*smaller);
  ASSERT_TRUE(png.ok());
  // The encoded bytes are read back through size detection, which confirms both the format and the
  // new size.
  EXPECT_EQ(image_dimensions(*png), (PictureSize{PictureFormat::Png, 25, 10}));
  const auto jpeg = encode_jpeg(*smaller, 85);
  ASSERT_TRUE(jpeg.ok());
  EXPECT_EQ(image_dimensions(*jpeg), (PictureSize{PictureFormat::Jpeg, 25, 10}));

  const auto rgb = picture_without_alpha(*rgba);
  EXPECT_EQ(rgb.channels, 3);
  EXPECT_EQ(rgb.pixels.size(), 50u * 20 * 3);
  // Byte 3 of the RGB data is the red of the second pixel, which sits at byte 4 in RGBA; this
  // shows that the alpha byte is dropped and the pixels close up.
  EXPECT_EQ(rgb.pixels[3], rgba->pixels[4]);
  // A zero target width gives no picture, and an empty picture gives an encoding error.
  EXPECT_FALSE(resize_catmull_rom(*rgba, 0, 10).has_value());
  EXPECT_FALSE(encode_png(Picture{}).ok());
}

}  // namespace
}  // namespace vorin
