/*
 * Checks how a picture's name, size and link are worked out from plain values, without touching a
 * picture or a disk. A title is reduced to a short ASCII stem, which is joined to the start of a
 * content hash and an extension to make the stored name. Sizes are scaled down to a longest side
 * of 3,200, and links are written relative to the document's folder with percent escapes.
 */
#include <gtest/gtest.h>

#include "core/assets/asset_name.hpp"
#include "core/assets/asset_relative_path.hpp"
#include "core/assets/picture_fit.hpp"

namespace vorin {
namespace {

TEST(AssetNames, Stems) {
  // The last extension is dropped, accents are folded, and runs of other characters become one
  // hyphen. A name with nothing left falls back to "image". The cut at 40 characters can leave a
  // hyphen at the end, which is removed: 39 letters, a hyphen and b give just the 39 letters.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"My Caf\xC3\xA9.JPG", "my-cafe"},
      {"  --Hello,  World!!.png", "hello-world"},
      {".hidden", "hidden"},
      {"archive.tar.gz", "archive-tar"},
      {"?!*.png", "image"},
      {"\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0.jpg", "image"},
      {"", "image"},
      {std::string(60, 'a') + ".png", std::string(40, 'a')},
      {std::string(39, 'a') + " b.png", std::string(39, 'a')},
      {"\xC3\x86sir.png", "sir"},
  };
  for (const auto& [name, stem] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(asset_name_stem(name), stem);
  }
  // The first twelve characters of the hash are used, and the extension given replaces the one in
  // the name.
  EXPECT_EQ(asset_file_name("Photo.png", "0123456789abcdef0123", "jpg"), "photo-0123456789ab.jpg");
  // Here é turns into a hyphen instead of an e, and the dot stays.
  EXPECT_EQ(slug_chars("a/b c\xC3\xA9.png"), "a-b-c-.png");
}

TEST(AssetNames, FitLongestSide) {
  struct Case {
    std::uint32_t width, height, fit_width, fit_height;
  };
  // The short side is rounded and kept at 1 or more: 1001 × 3200 / 4000 = 800.8 gives 801, while
  // 10 × 3200 / 100000 = 0.32 gives 1.
  const std::vector<Case> cases = {
      {5000, 1000, 3200, 640}, {1000, 5000, 640, 3200}, {3200, 3200, 3200, 3200}, {4096, 4096, 3200, 3200},
      {3201, 1, 3200, 1},      {100000, 10, 3200, 1},    {6401, 1, 3200, 1},       {4097, 16, 3200, 12},
      {4000, 1001, 3200, 801},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_EQ(fit_longest_side(c.width, c.height), std::make_pair(c.fit_width, c.fit_height));
  }
}

TEST(AssetNames, RelativeLinks) {
  struct Case {
    std::string doc, asset, link;
  };
  // In the last row the asset has the same path as the document's folder. Its final part is kept
  // as a name, so the link goes up once and comes back down.
  const std::vector<Case> cases = {
      {"manuscript/part one/ch1.md", "_assets/a b.png", "../../_assets/a%20b.png"},
      {"ch1.md", "_assets/x.png", "_assets/x.png"},
      {"_assets/notes.md", "_assets/x.png", "x.png"},
      {"codex/places/rome.md", "codex/places/img/r\xC3\xA9.png", "img/r%C3%A9.png"},
      {"a/b.md", "a", "../a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.doc + " -> " + c.asset);
    EXPECT_EQ(asset_relative_path(c.doc, c.asset), c.link);
  }
  EXPECT_EQ(url_safe_asset_name("a-b_c.d~e f/g"), "a-b_c.d~e%20f%2Fg");
}

}  // namespace
}  // namespace vorin
