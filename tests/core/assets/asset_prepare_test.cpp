/*
 * Checks what happens to image bytes on their way into the asset store. Bytes are first judged by
 * their content and refused with a fixed message if they can't be used. The rest are kept as they
 * are, or converted when the format, the dimensions or the byte size call for it, and then named
 * after the hash of the input. Text carrying base64 image data is decoded by a separate step,
 * which has its own refusal.
 */
#include "core/assets/asset_prepare.hpp"

#include <gtest/gtest.h>

#include "core/values/content_hash.hpp"
#include "core/assets/image_data_text.hpp"
#include "core/assets/picture_refusal.hpp"
#include "platform/picture/picture_format.hpp"
#include "support/picture_fixtures.hpp"

namespace vorin {
namespace {

// Zero bytes after the end of a JPEG don't change the picture, so this raises the file size alone
// and lets a case cross a byte limit.
std::string padded(std::string bytes, std::size_t length) {
  bytes.resize(length, '\0');
  return bytes;
}

TEST(AssetPrepare, Refusals) {
  // The length is passed because the text begins with zero bytes, which would otherwise end it at
  // once. The literal is split after \x18 because the f of ftyp is itself a hex digit and would be
  // read as part of the escape.
  std::string heic("\0\0\0\x18" "ftypheic\0\0\0\0", 16);
  std::string broken_png = test::make_png(30, 30);
  // The start of the file is untouched, so it is still recognised as PNG and fails later, when it
  // is decoded.
  broken_png.resize(broken_png.size() - 20);
  struct Case {
    std::string name;
    std::string bytes;
    std::string message;
  };
  // The size case is 50 × 1,048,576 + 1 bytes, one over the limit. The brand in an ftyp box fills
  // bytes 8 to 11, so the text of 11 bytes is one short of having one and isn't taken for HEIC.
  const std::vector<Case> cases = {
      {"empty", "", "the file is empty"},
      {"over 50 MiB", std::string(52'428'801, 'x'), "the file is over 50 MB"},
      {"pdf", "%PDF-1.7\n...", "PDF files can't be used as images"},
      {"heic", heic, "HEIC images aren't supported: save it as JPEG or PNG first"},
      {"avif-like brand mif1", std::string("\0\0\0\x18" "ftypmif1\0\0\0\0", 16),
       "HEIC images aren't supported: save it as JPEG or PNG first"},
      {"svg after a mark and an XML declaration",
       "\xEF\xBB\xBF\xEF\xBB\xBF \n<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>",
       "SVG images aren't supported"},
      {"html", "<!doctype html><html><body>hi</body></html>",
       "not an image Vorin can use (PNG, JPEG, GIF, WebP, BMP or TIFF)"},
      {"svg beyond the first 1024 bytes", "<x>" + std::string(1100, ' ') + "<svg/>",
       "not an image Vorin can use (PNG, JPEG, GIF, WebP, BMP or TIFF)"},
      {"ftyp box too short for a brand", std::string("\0\0\0\x18" "ftyphei", 11),
       "not an image Vorin can use (PNG, JPEG, GIF, WebP, BMP or TIFF)"},
      {"png whose data is cut", broken_png, "the image doesn't decode"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The name is the same harmless one in every row, so each refusal comes from the bytes.
    auto prepared = prepare_asset_bytes("x.png", c.bytes);
    ASSERT_FALSE(prepared.ok());
    EXPECT_EQ(prepared.error(), AppError::invalid(c.message));
  }
}

TEST(AssetPrepare, RefusalLabels) {
  const std::vector<std::pair<PictureRefusal, std::string>> cases = {
      {PictureRefusal::Empty, "the file is empty"},
      {PictureRefusal::TooLarge, "the file is over 50 MB"},
      {PictureRefusal::Folder, "a folder isn't an image"},
      {PictureRefusal::Pdf, "PDF files can't be used as images"},
      {PictureRefusal::Heic, "HEIC images aren't supported: save it as JPEG or PNG first"},
      {PictureRefusal::Svg, "SVG images aren't supported"},
      {PictureRefusal::NotAPicture, "not an image Vorin can use (PNG, JPEG, GIF, WebP, BMP or TIFF)"},
      {PictureRefusal::DoesNotDecode, "the image doesn't decode"},
      {PictureRefusal::NotConverted, "the image can't be converted"},
      {PictureRefusal::NotBase64, "the image data is broken (not base64)"},
  };
  for (const auto& [code, label] : cases) {
    SCOPED_TRACE(label);
    EXPECT_EQ(picture_refusal_error(code), AppError::invalid(label));
    EXPECT_EQ(picture_refusal_error(code).display(), "invalid request: " + label);
    // A detail is added after a colon and leaves the label in front unchanged.
    EXPECT_EQ(picture_refusal_error(code, "d"), AppError::invalid(label + ": d"));
  }
}

TEST(AssetPrepare, KeptOrConverted) {
  struct Case {
    std::string name;
    std::string bytes;
    std::string extension;
    std::uint32_t width;
    std::uint32_t height;
    bool converted;
  };
  const std::string big_square = test::make_jpeg(4096, 4096, 50);
  // PNG, JPEG and GIF are kept up to 4,096 pixels on the longest side, with a byte limit somewhere
  // between 9 and 11 MiB. Over either, the picture is converted and its longest side brought down
  // to 3,200: 4097 by 16 becomes 3200 by 12, as 16 × 3200 / 4097 is about 12.5 and falls just
  // below the half. A 3000 by 2000 picture is re-encoded at its own size. WebP and TIFF become PNG
  // with alpha and JPEG without; BMP becomes PNG.
  const std::vector<Case> cases = {
      {"small png", test::make_png(20, 10), "png", 20, 10, false},
      {"small png with alpha", test::make_png(20, 10, true), "png", 20, 10, false},
      {"gif", test::tiny_gif(), "gif", 1, 1, false},
      {"jpeg of 4096 pixels", test::make_jpeg(4096, 16), "jpg", 4096, 16, false},
      {"jpeg of 4097 pixels", test::make_jpeg(4097, 16), "jpg", 3200, 12, true},
      {"wide png", test::make_png(5000, 1000), "png", 3200, 640, true},
      {"4096 square jpeg of 9 MiB", padded(big_square, 9 * 1024 * 1024), "jpg", 4096, 4096, false},
      {"4096 square jpeg of 11 MiB", padded(big_square, 11 * 1024 * 1024), "jpg", 3200, 3200, true},
      {"3000 by 2000 jpeg of 11 MiB", padded(test::make_jpeg(3000, 2000, 50), 11 * 1024 * 1024), "jpg", 3000,
       2000, true},
      {"webp with alpha", test::make_webp(8, 8, true), "png", 8, 8, true},
      {"webp without alpha", test::make_webp(8, 8, false), "jpg", 8, 8, true},
      {"bmp", test::make_bmp(8, 8), "png", 8, 8, true},
      {"tiff", test::make_tiff(8, 8), "jpg", 8, 8, true},
      {"tiff with alpha", test::make_tiff(8, 8, true), "png", 8, 8, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The name ends in .JPG for all rows, PNG and GIF included, so the extension in the result
    // can't have come from it.
    auto prepared = prepare_asset_bytes("My Caf\xC3\xA9.JPG", c.bytes);
    ASSERT_TRUE(prepared.ok()) << prepared.error().display();
    EXPECT_EQ(prepared->extension, c.extension);
    EXPECT_EQ(prepared->width, c.width);
    EXPECT_EQ(prepared->height, c.height);
    EXPECT_EQ(prepared->converted, c.converted);
    EXPECT_EQ(prepared->converted, prepared->bytes != c.bytes);
    // The hash is taken over the bytes handed in, not the converted ones, so the same source file
    // gets the same name whatever the encoder produces.
    EXPECT_EQ(prepared->file_name, "my-cafe-" + content_hash(c.bytes).substr(0, 12) + "." + c.extension);
    // The size is read back from the stored bytes, so the reported width and height can't drift
    // from the real picture.
    const auto stored = image_dimensions(prepared->bytes);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->width, c.width);
    EXPECT_EQ(stored->height, c.height);
  }
}

TEST(AssetPrepare, ImageDataText) {
  struct Case {
    std::string text;
    std::optional<std::string> bytes;
  };
  // Space at the ends is dropped but not inside. A data: prefix goes up to the first base64
  // marker; without a marker just data: itself goes, so text/plain,aGk= keeps a comma and fails.
  // Padding must be there and must come last, and the URL alphabet's underscore is refused. An
  // empty text gives empty bytes, which prepare_asset_bytes then refuses.
  const std::vector<Case> cases = {
      {"aGVsbG8=", "hello"},
      {"  aGVsbG8=\n", "hello"},
      {"data:image/png;base64,aGVsbG8=", "hello"},
      {"data:text/plain,aGk=", std::nullopt},
      {"data:aGk=", "hi"},
      {"data:x;base64,base64,aGk=", std::nullopt},
      {"", ""},
      {"aGVsbG8", std::nullopt},
      {"aGVs bG8=", std::nullopt},
      {"aGVsbG8=aGk=", std::nullopt},
      {"aGk_", std::nullopt},
      {"!!!!", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto decoded = decode_image_data(c.text);
    if (c.bytes) {
      ASSERT_TRUE(decoded.ok());
      EXPECT_EQ(*decoded, *c.bytes);
    } else {
      ASSERT_FALSE(decoded.ok());
      EXPECT_EQ(decoded.error(), AppError::invalid("the image data is broken (not base64)"));
    }
  }
}

}  // namespace
}  // namespace vorin
