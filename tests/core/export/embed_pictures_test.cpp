/*
 * Checks how a book's pictures are gathered for export, from the name each one gets to the size it
 * is drawn at. Most cases build a one-scene book of image blocks, put files in a temporary project
 * and run embed_pictures over both. They then read three results together: the image_files map
 * keyed by asset path, the images_skipped count, and the assets still set on the blocks. The
 * smaller helpers for naming, collecting, clearing and fitting are also called directly with
 * tables of cases.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/export/embed_pictures.hpp"
#include "core/export/picture_fit_size.hpp"
#include "core/files/disk_fs.hpp"
#include "platform/picture/picture_format.hpp"
#include "support/fault_fs.hpp"
#include "support/picture_fixtures.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

// The default src is only a filler, since these tests judge a block by its asset; a null asset
// stands for a picture that is not in the project.
Block image_block(std::optional<std::string> asset, std::string src = "x") {
  return Block{.kind = BlockKind::image, .src = std::move(src), .asset = std::move(asset)};
}

// A book of one scene with these image blocks.
Book book_of_images(std::vector<Block> blocks) {
  // One untitled division, one chapter and one scene, so that scene_blocks can find the blocks at
  // index 0 on each level.
  Book book;
  book.divisions.push_back({std::nullopt, {Chapter{"c", {Scene{"d1", std::move(blocks)}}}}});
  return book;
}

// Works only on a book shaped like that of book_of_images; the reference stays valid as long as
// the book does.
std::vector<Block>& scene_blocks(Book& book) { return book.divisions[0].chapters[0].scenes[0].blocks; }

// The order of the members matters: files is initialised from dir.path(), so dir must be declared
// before it.
struct PictureProject {
  test::TempDir dir;
  ProjectFiles files = project_files_new(make_disk_fs(), dir.path());
  void put(const std::string& rel, std::string_view bytes) {
    // Parent folders are created first, as writing a file does not create them and an asset may
    // sit in a nested folder.
    std::filesystem::create_directories((dir / rel).parent_path());
    test::write_file(dir / rel, bytes);
  }
};

TEST(EmbedPictures, FileNames) {
  struct Case { std::vector<std::string> assets; std::string extension; std::vector<std::string> names; };
  for (const Case& c : std::vector<Case>{
           {{"_assets/Map.PNG", "_assets/map.png"}, "", {"Map.PNG", "map-2.png"}},
           {{"_assets/maps/north map.jpg", "photos/x.gif"}, "", {"maps-north-map.jpg", "photos-x.gif"}},
           {{"_assets/a.png", "_assets/a.png", "_assets/a.png"}, "", {"a.png", "a-2.png", "a-3.png"}},
           {{"_assets/noext"}, "", {"noext.png"}},
           {{"_assets/é.gif"}, "", {"--.gif"}},
           {{"_assets/photo.png", "_assets/photo.webp"}, "png", {"photo.png", "photo-2.png"}},
       }) {
    // The list of taken names starts empty for each case and is handed to each call, so clashes
    // arise only within a case. Map.PNG and map.png clash despite their letter case, which gives
    // map-2.png. With the extension "png", photo.webp would also become photo.png, so it ends as
    // photo-2.png. The letter é takes two bytes in UTF-8 and gives two dashes.
    std::vector<std::string> taken;
    std::vector<std::string> names;
    for (const std::string& asset : c.assets) names.push_back(embedded_picture_name(asset, c.extension, taken));
    EXPECT_EQ(names, c.names) << c.assets[0];
  }
}

// Each of the six formats, kept for Markdown and HTML, carried as a core type
// of the package for EPUB and DOCX; the media type always follows the bytes.
TEST(EmbedPictures, FormatsPerOutput) {
  PictureProject project;
  // kept_type is expected for Markdown and HTML, where the name stays as it is; the package fields
  // are expected for EPUB and DOCX.
  struct Case {
    std::string asset;
    std::string bytes;
    std::string kept_type;
    std::string package_name;
    std::string package_type;
  };
  // The last two rows have names that disagree with their bytes. JPEG bytes named .png are renamed
  // to .jpg in a package, while BMP bytes named .png keep their name because they are converted to
  // PNG.
  const std::vector<Case> cases = {
      {"_assets/p.png", test::make_png(4, 3), "image/png", "p.png", "image/png"},
      {"_assets/j.jpeg", test::make_jpeg(4, 3), "image/jpeg", "j.jpeg", "image/jpeg"},
      {"_assets/g.gif", test::tiny_gif(), "image/gif", "g.gif", "image/gif"},
      {"_assets/w.webp", test::make_webp(4, 3, true), "image/webp", "w.png", "image/png"},
      {"_assets/b.bmp", test::make_bmp(4, 3), "image/bmp", "b.png", "image/png"},
      {"_assets/t.tiff", test::make_tiff(4, 3), "image/tiff", "t.png", "image/png"},
      {"_assets/jpeg-named.png", test::make_jpeg(4, 3), "image/jpeg", "jpeg-named.jpg", "image/jpeg"},
      {"_assets/bmp-named.png", test::make_bmp(4, 3), "image/bmp", "bmp-named.png", "image/png"},
  };
  std::vector<Block> blocks;
  for (const Case& c : cases) {
    project.put(c.asset, c.bytes);
    blocks.push_back(image_block(c.asset));
  }
  for (CompileFormat format : {CompileFormat::md, CompileFormat::html, CompileFormat::epub, CompileFormat::docx}) {
    const bool package = format == CompileFormat::epub || format == CompileFormat::docx;
    // A new book for each format, because embed_pictures changes the book it is given.
    Book book = book_of_images(blocks);
    embed_pictures(book, project.files, format);
    EXPECT_EQ(book.images_skipped, 0u);
    ASSERT_EQ(book.image_files.size(), cases.size());
    for (const Case& c : cases) {
      const ImageFile& file = book.image_files.at(c.asset);
      SCOPED_TRACE(c.asset + (package ? " in a package" : " kept"));
      EXPECT_EQ(file.media_type, package ? c.package_type : c.kept_type);
      // substr(8) drops the eight characters of "_assets/", so "_assets/p.png" is expected as
      // "p.png".
      EXPECT_EQ(file.name, package ? c.package_name : c.asset.substr(8));
      // The size is read back from the stored bytes, so the recorded width and height are also
      // checked after a conversion.
      const auto size = image_dimensions(file.data);
      ASSERT_TRUE(size);
      EXPECT_EQ(file.width, size->width);
      EXPECT_EQ(file.height, size->height);
      // A picture whose type does not change must be carried byte for byte; a converted one is
      // only required to be a PNG, as its exact bytes depend on the encoder.
      if (!package || c.package_type == c.kept_type) EXPECT_EQ(file.data, c.bytes);
      else EXPECT_EQ(size->format, PictureFormat::Png);
    }
  }
}

TEST(EmbedPictures, SkippedPicturesLoseTheirAsset) {
  PictureProject project;
  project.put("_assets/real.png", test::make_png(2, 2));
  project.put("_assets/fake.png", "not a picture at all");
  // Only the first 60 bytes are kept, so the picture starts like a PNG but ends too early.
  project.put("_assets/cut.png", test::make_png(40, 40).substr(0, 60));
  std::filesystem::create_symlink(project.dir / "_assets/real.png", project.dir / "_assets/link.png");
  Book book = book_of_images({image_block("_assets/real.png"), image_block("_assets/fake.png"),
                              image_block("_assets/real.png"), image_block("_assets/fake.png"),
                              image_block("_assets/missing.png"), image_block("_assets/link.png"),
                              image_block("_assets/cut.png"), image_block(std::nullopt, "https://x.org/a.png"),
                              image_block("../outside.png")});
  // A picture inside a quote inside a note checks that nested blocks and notes are visited as well
  // as scenes.
  book.notes.push_back(Note{"n", {Block{.kind = BlockKind::quote, .blocks = {image_block("_assets/real.png")}}}, 1});
  embed_pictures(book, project.files, CompileFormat::epub);
  EXPECT_EQ(book.image_files.size(), 1u);
  // The count is per block, not per path: the fake picture counts twice, and the missing, linked,
  // cut, web and outside ones once each, which makes 7.
  EXPECT_EQ(book.images_skipped, 7u);
  const auto& blocks = scene_blocks(book);
  EXPECT_EQ(blocks[0].asset, "_assets/real.png");
  EXPECT_EQ(blocks[2].asset, "_assets/real.png");
  EXPECT_EQ(book.notes[0].blocks[0].blocks[0].asset, "_assets/real.png");
  for (std::size_t i : {1, 3, 4, 5, 6, 7, 8}) EXPECT_FALSE(blocks[i].asset) << i;
}

// Each picture is read once however often it is used; a read that fails
// leaves that picture out.
TEST(EmbedPictures, ReadOnceThroughTheFileLayer) {
  test::TempDir dir;
  std::filesystem::create_directories(dir / "_assets");
  test::write_file(dir / "_assets/a.png", test::make_png(2, 2));
  test::write_file(dir / "_assets/b.png", test::make_png(2, 2));
  // The test keeps its own pointer to the file system, so it can plan the fault beforehand and
  // count the calls afterwards.
  auto fs = std::make_shared<test::FaultFs>();
  const ProjectFiles files = project_files_new(fs, dir.path());
  fs->fail(test::FsOp::ReadRegularCapped, EIO);  // the first read, a.png's
  Book book = book_of_images({image_block("_assets/a.png"), image_block("_assets/b.png"),
                              image_block("_assets/b.png"), image_block("_assets/b.png")});
  embed_pictures(book, files, CompileFormat::html);
  // One failed read for a.png and one good read for b.png; the two further uses of b.png add none.
  EXPECT_EQ(fs->calls_of(test::FsOp::ReadRegularCapped).size(), 2u);
  EXPECT_EQ(book.image_files.size(), 1u);
  EXPECT_TRUE(book.image_files.contains("_assets/b.png"));
  EXPECT_EQ(book.images_skipped, 1u);
}

TEST(EmbedPictures, CollectAndClearReferences) {
  std::vector<std::string> paths;
  // A path that comes again is not added again, and the order of first use is kept; the paragraph
  // after the loop adds nothing.
  for (const char* asset : {"a.png", "b.png", "a.png"}) collect_unknown_ref(image_block(asset), paths);
  collect_unknown_ref(Block{.kind = BlockKind::para}, paths);
  EXPECT_EQ(paths, (std::vector<std::string>{"a.png", "b.png"}));

  // Only a.png is usable. The block with b.png loses its asset, and the block that had none is
  // counted too, so skipped reaches 2.
  std::map<std::string, ImageFile> usable{{"a.png", ImageFile{}}};
  std::uint32_t skipped = 0;
  Block a = image_block("a.png"), b = image_block("b.png"), none = image_block(std::nullopt);
  for (Block* block : {&a, &b, &none}) clear_unknown_ref(*block, usable, skipped);
  EXPECT_EQ(skipped, 2u);
  EXPECT_EQ(a.asset, "a.png");
  EXPECT_FALSE(b.asset);
}

TEST(PictureFitSize, Cases) {
  // The 150x75 picture fits and comes out at 0.48 points a pixel, 72 by 36. The 1500x1000 one is
  // held to the area width of 300, so its height becomes 200. The 300x3000 one stops at a height
  // of 300, three fifths of the area's 500, and its width follows as 30. A zero side gives a zero
  // size.
  struct Case { std::uint32_t w, h; double area_w, area_h; PointSize size; };
  for (const Case& c : std::vector<Case>{
           {1500, 1000, 300, 500, {300, 200}},
           {300, 3000, 400, 500, {30, 300}},
           {150, 75, 400, 500, {72, 36}},
           {0, 10, 400, 500, {0, 0}},
           {10, 0, 400, 500, {0, 0}},
       }) {
    const PointSize size = picture_fit_size(c.w, c.h, c.area_w, c.area_h);
    EXPECT_DOUBLE_EQ(size.width, c.size.width) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(size.height, c.size.height) << c.w << "x" << c.h;
  }
}

}  // namespace
}  // namespace vorin
