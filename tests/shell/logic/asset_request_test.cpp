/*
 * Checks the status, headers and body answered for an asset request against a real project folder
 * on disk. The fixture fills the folder with files that may be served, files that may not, and
 * symbolic links. The first test sends URL paths through request_path_of and then
 * build_asset_response. The second calls build_asset_response with plain paths and varies the
 * project and the origin.
 */
#include "shell/logic/asset_request.hpp"

#include <gtest/gtest.h>

#include "support/temp_folder.hpp"
#include <unistd.h>

#include <fstream>

#include "shell/logic/app_origins.hpp"

namespace vorin::asset_scheme {
namespace {

namespace fs = std::filesystem;

// The project lies one level below base_, so files can be placed outside the project and still
// inside the temporary folder.
class AssetScheme : public vorin::testing_support::TempFolderTest {
 protected:
  void SetUp() override {
    // Runs first because the paths below are built from root_.
    TempFolderTest::SetUp();
    base_ = root_ / "base";
    project_ = base_ / "project";
    // An output stream does not create folders, so they must exist before the writes. This call
    // also creates base_ and project_ as parents.
    for (const char* dir : {"_assets", "research/papers", ".vorin", "manuscript"}) fs::create_directories(project_ / dir);
    write("_assets/cover-0123456789ab.png", "PNG");
    write("_assets/a b.JPG", "JPG");
    write("_assets/a.pdf", "PDF");
    write("research/papers/notes.pdf", "NOTES");
    write("research/pic.webp", "WEBP");
    write(".vorin/x.png", "HIDDEN");
    write("manuscript/ch1.md", "text");
    write("vorin.yaml", "title: x");
    std::ofstream(base_ / "outside.png") << "OUT";
    std::ofstream(base_ / "outside.pdf") << "OUT";
    // This link has an allowed name and place but leads out of the project, and must be refused.
    fs::create_symlink(base_ / "outside.png", project_ / "_assets" / "link.png");
    // This one stays inside the project but leads to a PDF that is refused under its own path, so
    // the link's target has to count and not its name.
    fs::create_symlink(project_ / "_assets" / "a.pdf", project_ / "research" / "inside-link.pdf");
  }
  void write(const std::string& rel, const std::string& bytes) { std::ofstream(project_ / rel) << bytes; }

  fs::path base_, project_;
};

TEST_F(AssetScheme, StatusesAndBodies) {
  struct Case {
    std::string url_path;
    int status;
    std::string type;
    std::string body;
  };
  // A refused path gives 403, and 404 is left for an allowed path with no file. PDFs are served
  // from research/papers but not from _assets. "%20" decodes to a space, "%zz" is not a valid
  // escape, and "%ff" decodes to a byte that is not UTF-8.
  const std::vector<Case> cases = {
      {"/_assets/cover-0123456789ab.png", 200, "image/png", "PNG"},
      {"/_assets/a%20b.JPG", 200, "image/jpeg", "JPG"},
      {"/research/papers/notes.pdf", 200, "application/pdf", "NOTES"},
      {"/research/pic.webp", 200, "image/webp", "WEBP"},
      {"/_assets/a.pdf", 403, "", ""},
      {"/research/inside-link.pdf", 403, "", ""},
      {"/manuscript/ch1.md", 403, "", ""},
      {"/vorin.yaml", 403, "", ""},
      {"/.vorin/x.png", 403, "", ""},
      {"/_assets/%zz.png", 403, "", ""},
      {"/_assets/%ff.png", 403, "", ""},
      {"/_assets/../vorin.png", 403, "", ""},
      {"/_assets//x.png", 403, "", ""},
      {"//etc/x.png", 403, "", ""},
      {"/c:/x.png", 403, "", ""},
      {"/a\\b.png", 403, "", ""},
      {"/", 403, "", ""},
      {"", 403, "", ""},
      {"/_assets/link.png", 403, "", ""},
      {"/_assets/missing.png", 404, "", ""},
  };
  for (const auto& c : cases) {
    const auto r = build_asset_response(project_, request_path_of(c.url_path), std::nullopt, kFrontendOrigins);
    EXPECT_EQ(r.status, c.status) << c.url_path;
    EXPECT_EQ(r.body, c.body) << c.url_path;
    if (c.status == 200) {
      const std::vector<std::pair<std::string, std::string>> headers = {
          {"Content-Type", c.type}, {"X-Content-Type-Options", "nosniff"}, {"Cache-Control", "no-cache"}};
      // The vectors are compared in order, so without an origin exactly these three headers are
      // sent, in this sequence.
      EXPECT_EQ(r.headers, headers) << c.url_path;
    } else {
      EXPECT_TRUE(r.headers.empty()) << c.url_path;
    }
  }
}

TEST_F(AssetScheme, NoProjectAndOrigins) {
  // With no project, or one whose folder is gone, the answer is 404 and not 403.
  EXPECT_EQ(build_asset_response(std::nullopt, "_assets/cover-0123456789ab.png", std::nullopt, kFrontendOrigins).status,
            404);
  EXPECT_EQ(build_asset_response(base_ / "gone", "_assets/x.png", std::nullopt, kFrontendOrigins).status, 404);
  struct Case {
    std::optional<std::string> origin;
    bool allowed;
  };
  // Origins must match exactly: one trailing slash is enough to lose the header.
  const std::vector<Case> cases = {
      {"vorin://localhost", true},
      {"http://vorin.localhost", true},
      {"https://vorin.localhost", true},
      {"https://example.com", false},
      {"vorin://localhost/", false},
      {std::nullopt, false},
  };
  for (const auto& c : cases) {
    const auto r = build_asset_response(project_, "_assets/cover-0123456789ab.png", c.origin, kFrontendOrigins);
    // Refusals carry no headers, and front() on an empty vector is undefined, so the test stops
    // here on any other status.
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "PNG");
    // An origin that is not allowed still gets status 200 and the body. Only the header that lets
    // a page read the answer across origins is left out, and when present it comes first.
    EXPECT_EQ(r.headers.front().first == "Access-Control-Allow-Origin", c.allowed) << c.origin.value_or("-");
    if (c.allowed) {
      EXPECT_EQ(r.headers.front().second, *c.origin);
    }
  }
}

}  // namespace
}  // namespace vorin::asset_scheme
