// The asset commands through the dispatcher: argument refusals, adding and
// importing pictures with de-duplication, and the listing.

#include "commands/binder_session_fixture.hpp"
#include "core/values/content_hash.hpp"
#include "support/picture_fixtures.hpp"

namespace vorin::test {
namespace {

// Drives the asset commands through the session's dispatcher, with this encoder turning picture
// bytes into the text that asset_add takes. The first test adds a picture, imports the same bytes
// from a file outside the project, and expects one stored asset. The second sends bad input while
// a project is open, checks that nothing was stored, and then closes the project to see which
// refusal comes first. That order matters, because the calls after the close can no longer reach
// the picture checks.
std::string base64(std::string_view bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // The casts to unsigned char matter: a plain char may be signed, and a byte such as the 0x89
    // that opens a PNG would then spread one bits over the rest of v.
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    for (int shift : {18, 12, 6, 0}) out += kAlphabet[(v >> shift) & 63];
  }
  // One byte left over: its 8 bits fill two digits, the second padded with four zero bits, and
  // "==" completes the group of four.
  if (i + 1 == bytes.size()) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    // Two bytes left over: 16 bits fill three digits, the last padded with two zero bits, and one
    // "=" completes the group.
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
    for (int shift : {18, 12, 6}) out += kAlphabet[(v >> shift) & 63];
    out += '=';
  }
  return out;
}

using AssetCommands = ProjectSession;

TEST_F(AssetCommands, AddImportAndList) {
  EXPECT_EQ(call("assets_list"), (Answer{true, "[]"}));
  const std::string png = make_png(6, 4);
  // The stored name is the lower-cased stem, the first 12 characters of the content hash and the
  // extension.
  const std::string name = "cover-" + content_hash(png).substr(0, 12) + ".png";
  const std::string info = R"({"path":"_assets/)" + name + R"(","bytes":)" + std::to_string(png.size()) +
                           R"(,"width":6,"height":4,"format":"png","refs":0})";
  EXPECT_EQ(call("asset_add", {{"name", "Cover.png"}, {"data", "data:image/png;base64," + base64(png)}}),
            (Answer{true, R"({"asset":)" + info + R"(,"deduped":false,"converted":false,"large":false})"}));
  write_file(dir_.path() / "elsewhere.png", png);
  // The file is called elsewhere.png, but its bytes match the first picture, so the answer is the
  // existing cover asset with "deduped" set.
  EXPECT_EQ(call("asset_import", {{"path", (dir_.path() / "elsewhere.png").string()}}),
            (Answer{true, R"({"asset":)" + info + R"(,"deduped":true,"converted":false,"large":false})"}));
  EXPECT_EQ(call("assets_list"), (Answer{true, "[" + info + "]"}));
}

TEST_F(AssetCommands, Refusals) {
  EXPECT_EQ(call("asset_add", {{"name", "x.png"}, {"data", "%%%"}}),
            (Answer{false, R"x({"kind":"invalid","message":"invalid request: the image data is broken (not base64)"})x"}));
  EXPECT_EQ(call("asset_add", {{"name", "x.svg"}, {"data", base64("<svg/>")}}),
            (Answer{false, R"({"kind":"invalid","message":"invalid request: SVG images aren't supported"})"}));
  EXPECT_EQ(call("asset_import", {{"path", dir_.path().string()}}),
            (Answer{false, R"({"kind":"invalid","message":"invalid request: a folder isn't an image"})"}));
  const Answer missing = call("asset_import", {{"path", (dir_.path() / "none.png").string()}});
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.json.find(R"("kind":"not_found")"), std::string::npos);
  EXPECT_FALSE(call("asset_add", {{"name", "x.png"}}).ok);  // no data
  // None of the refusals above may leave even an empty asset folder behind.
  EXPECT_FALSE(std::filesystem::exists(root() / "_assets"));

  (void)state_->close_open_project();
  // Argument types are checked before the open project is. This error is a bare JSON string, so
  // its text starts at position 1, after the opening quote.
  EXPECT_EQ(call("asset_add", {{"name", 1}, {"data", ""}}).json.find("invalid args `name` for command `asset_add`"),
            1u);
  // With well-typed arguments the absent project is reported before the empty data is looked at.
  EXPECT_EQ(call("asset_add", {{"name", "x.png"}, {"data", ""}}),
            (Answer{false, R"({"kind":"no_project","message":"no project is open"})"}));
  EXPECT_EQ(call("assets_list"), (Answer{false, R"({"kind":"no_project","message":"no project is open"})"}));
}

}  // namespace
}  // namespace vorin::test
