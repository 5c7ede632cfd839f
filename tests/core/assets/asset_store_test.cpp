/*
 * Checks how pictures enter a project's _assets folder, how they are found and listed there, and
 * how references to them are counted. The first tests call the store functions through a fixture
 * that supplies the context each step needs. Later ones write a whole project to a temporary
 * folder and use the project-level operations on it, the last of them turning a document into a
 * template.
 */
#include "core/assets/asset_store.hpp"

#include <gtest/gtest.h>

#include <cerrno>

#include "core/assets/asset_import.hpp"
#include "core/values/content_hash.hpp"
#include "core/assets/asset_operations.hpp"
#include "core/templates/template_operations.hpp"
#include "platform/json/json_io.hpp"
#include "support/disk_project.hpp"
#include "support/fault_fs.hpp"
#include "support/picture_fixtures.hpp"
#include "support/project_fixture.hpp"

namespace vorin {
namespace {

using test::DiskProject;
using Texts = std::vector<std::string>;

// The asset operations over a project folder, with every lookup and write counted.
struct AssetProject : DiskProject {
  PictureSizeCache sizes;
  // The lambdas below return this field when they are called, so a test must set it before list().
  // Left empty, it gives a stored picture refs 0.
  AssetRefCounts refs;
  // Tells a refusal made before any locked step (0) from one made within a step (1).
  int locked_steps = 0;

  // The store hands its work to this runner as a step. The context is built inside the runner and
  // ends with the step, so nothing may keep a reference to it.
  Result<AssetAdded> add(std::string_view name, std::string_view bytes) {
    return asset_store_bytes(
        [this](const AssetLockedStep& step) {
          ++locked_steps;
          AssetContext context{files, sizes, [this] { return refs; }};
          return step(context);
        },
        name, bytes);
  }
  Result<std::vector<AssetInfo>> list() {
    AssetContext context{files, sizes, [this] { return refs; }};
    return asset_store_list(context);
  }
};

TEST(AssetStore, SameBytesAreStoredOnce) {
  AssetProject p;
  const std::string png = test::make_png(10, 6);
  auto first = p.add("Photo.png", png);
  ASSERT_TRUE(first.ok()) << first.error().display();
  // The stored name is the lower-cased stem, a hyphen, the first 12 digits of the content hash and
  // the extension.
  const std::string name = "photo-" + content_hash(png).substr(0, 12) + ".png";
  EXPECT_EQ(to_json_string(*first),
            R"({"asset":{"path":"_assets/)" + name + R"(","bytes":)" + std::to_string(png.size()) +
                R"(,"width":10,"height":6,"format":"png","refs":0},"deduped":false,"converted":false,"large":false})");
  EXPECT_EQ(p.get("_assets/" + name), png);

  auto again = p.add("Other name.png", png);
  ASSERT_TRUE(again.ok());
  EXPECT_TRUE(again->deduped);
  EXPECT_FALSE(again->converted);
  EXPECT_EQ(again->asset.path, "_assets/" + name);
  EXPECT_EQ(p.names_in("_assets"), Texts{name});
}

// The stored bytes differ from the BMP handed in, so the second lookup has to go by the hash of
// the input. The repeat reports converted as well as deduped.
TEST(AssetStore, AConvertedPictureIsFoundByTheBytesHandedIn) {
  AssetProject p;
  const std::string bmp = test::make_bmp(12, 12);
  auto first = p.add("scan.bmp", bmp);
  ASSERT_TRUE(first.ok());
  EXPECT_TRUE(first->converted);
  EXPECT_FALSE(first->deduped);
  auto again = p.add("scan.bmp", bmp);
  ASSERT_TRUE(again.ok());
  EXPECT_TRUE(again->deduped);
  EXPECT_TRUE(again->converted);
  EXPECT_EQ(again->asset, first->asset);
  EXPECT_EQ(p.names_in("_assets").size(), 1u);
}

TEST(AssetStore, RefusalsWriteNothing) {
  AssetProject p;
  // Empty input is turned away before a step runs, while the SVG gets as far as one step. Neither
  // may leave even an empty _assets folder behind.
  EXPECT_EQ(p.add("x.png", "").error(), AppError::invalid("the file is empty"));
  EXPECT_EQ(p.locked_steps, 0);
  EXPECT_EQ(p.add("x.svg", "<svg/>").error(), AppError::invalid("SVG images aren't supported"));
  EXPECT_EQ(p.locked_steps, 1);
  EXPECT_FALSE(p.exists("_assets"));
}

TEST(AssetStore, FindByHash) {
  AssetProject p;
  const std::string hash = "0123456789abcdef";
  EXPECT_EQ(asset_store_find_by_hash(p.files, hash).value(), std::nullopt);
  // None of these three counts: the first has the right digits but a webp extension, the second is
  // a folder, and the third differs in its first digit.
  p.put("_assets/a-0123456789ab.webp", "x");
  p.put("_assets/b-0123456789ab.jpg/inner", "x");
  p.put("_assets/c-1123456789ab.png", "x");
  EXPECT_EQ(asset_store_find_by_hash(p.files, hash).value(), std::nullopt);
  // Both names carry the right digits. d is written last and still wins, so the order of writing
  // doesn't decide.
  p.put("_assets/e-0123456789ab.gif", "x");
  p.put("_assets/d-0123456789ab.png", "x");
  EXPECT_EQ(asset_store_find_by_hash(p.files, hash).value(), "_assets/d-0123456789ab.png");
}

TEST(AssetStore, Listing) {
  AssetProject p;
  EXPECT_EQ(p.list().value(), std::vector<AssetInfo>{});
  p.put("_assets/b.PNG", test::make_png(3, 2));
  p.put("_assets/a.gif", test::tiny_gif());
  p.put("_assets/broken.jpg", "not a picture");
  p.put("_assets/notes.txt", "text");
  p.put("_assets/c.png.vorin-tmp", "x");
  p.put("_assets/folder.png/x", "x");
  p.refs = {{"_assets/b.PNG", 2}};
  const auto listed = p.list();
  ASSERT_TRUE(listed.ok());
  // Sorted by path, with the path's letter case kept and the format lower-cased. An unreadable
  // picture stays in the list as 0 by 0, while the text file, the temporary file and the folder
  // named like a picture are left out.
  const std::vector<AssetInfo> expected = {
      {"_assets/a.gif", 43, 1, 1, "gif", 0},
      {"_assets/b.PNG", static_cast<std::uint32_t>(test::make_png(3, 2).size()), 3, 2, "png", 2},
      {"_assets/broken.jpg", 13, 0, 0, "jpg", 0},
  };
  EXPECT_EQ(*listed, expected);
  // A file replaced by another of a different length is read again.
  p.put("_assets/b.PNG", test::make_png(30, 20));
  EXPECT_EQ(p.list().value()[1].width, 30u);
}

TEST(AssetStore, ImportingAFile) {
  DiskProject p;
  DiskFs fs;
  p.put("outside/My Photo.png", test::make_png(4, 4));
  auto file = read_imported_file(fs, p.abs("outside/My Photo.png"));
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(file->name, "My Photo.png");
  EXPECT_EQ(read_imported_file(fs, p.abs("outside")).error(), AppError::invalid("a folder isn't an image"));
  EXPECT_EQ(read_imported_file(fs, p.abs("missing.png")).error(),
            AppError::not_found(p.abs("missing.png").string()));
  // One byte over the limit, as 50 * 1024 * 1024 is 52,428,800.
  std::filesystem::resize_file(p.abs("outside/My Photo.png"), 52'428'801);
  EXPECT_EQ(read_imported_file(fs, p.abs("outside/My Photo.png")).error(),
            AppError::invalid("the file is over 50 MB"));

  test::FaultFs fault;
  // A stat that fails for a reason other than a missing file must come out as an I/O error, not as
  // not found.
  fault.fail(test::FsOp::Stat, EACCES);
  EXPECT_EQ(read_imported_file(fault, p.abs("x.png")).error().kind(), ErrorKind::Io);
}

TEST(ProjectAssets, ReferencesAreCountedOverDocumentsPortraitsAndTemplates) {
  test::TempDir dir;
  // ch1 links a.png twice but adds one reference. The link to c.png in ch2 is inside a fence and
  // adds none. b.png is linked but isn't on disk, so the listing has two entries.
  test::write_project(dir.path(), {
      {"manuscript/ch1.md", "---\nid: d1\n---\n![a](../_assets/a.png) ![a again](../_assets/a.png)\n"},
      {"manuscript/ch2.md", "---\nid: d2\n---\n![b](../_assets/b.png)\n```\n![x](../_assets/c.png)\n```\n"},
      {"codex/characters/ana.md", "---\nid: e1\nportrait: _assets/c.png\n---\n![a](../../_assets/a.png)\n"},
      {"templates/t.md", "---\ntitle: T\n---\n![a](../_assets/a.png)\n"},
      {"_assets/a.png", test::make_png(2, 2)},
      {"_assets/c.png", test::make_png(2, 2)},
  });
  auto project = test::open_for_test(dir.path());
  ASSERT_TRUE(project);
  auto listed = assets_list_locked(*project_lock(*project));
  ASSERT_TRUE(listed.ok());
  ASSERT_EQ(listed->size(), 2u);
  EXPECT_EQ((*listed)[0].refs, 3u);  // two documents and the template
  EXPECT_EQ((*listed)[1].refs, 1u);  // the portrait

  auto added = asset_add(*project, "b.png", "data:image/png;base64,not base64");
  EXPECT_EQ(added.error(), AppError::invalid("the image data is broken (not base64)"));
}

TEST(ProjectTemplates, SavingADocumentAsATemplate) {
  test::TempDir dir;
  // d1 names no type of its own, so template_for comes from the folder's default_type, codex-place
  // becoming place. The id and kind lines aren't carried into the template.
  test::write_project(dir.path(), {
      {"manuscript/_folder.yaml", "default_type: codex-place\norder: [d1]\n"},
      {"manuscript/ch1.md", "---\nid: d1\ntitle: Chapter\nkind: x\n---\nText\n"},
  });
  auto project = test::open_for_test(dir.path());
  ASSERT_TRUE(project);
  EXPECT_EQ(template_save(*project, "d1", " ").error(), AppError::invalid("the title is empty"));
  EXPECT_EQ(template_save(*project, "nope", "T").error().kind(), ErrorKind::NotFound);
  auto saved = template_save(*project, "d1", "Inn");
  ASSERT_TRUE(saved.ok()) << saved.error().display();
  EXPECT_EQ(test::read_file(dir / "templates/Inn.md"), "---\ntitle: Inn\ntemplate_for: place\n---\nText\n");
  EXPECT_EQ(saved->size(), 5u);
}

}  // namespace
}  // namespace vorin
