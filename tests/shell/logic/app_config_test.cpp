// The built-in configuration: the page's policy, the capability, content types and the window
// entry.

#include <gtest/gtest.h>

#include <set>

#include "shell/logic/content_security_policy.hpp"
#include "shell/logic/frontend_content_type.hpp"
#include "shell/logic/shell_capability.hpp"
#include "shell/logic/window_config.hpp"
#include "shell/logic/window_vibrancy.hpp"

namespace vorin {
namespace {

// The policy is compared as a whole, so any change to a source or to the order of the directives
// has to be made here too.
TEST(AppConfig, PolicyText) {
  const std::vector<std::string_view> none;
  EXPECT_EQ(content_security_policy(none),
            "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; worker-src 'self'; "
            "connect-src 'self' ipc: http://ipc.localhost vorin-asset: http://vorin-asset.localhost; "
            "img-src 'self' data: blob: vorin-asset: http://vorin-asset.localhost; "
            "style-src 'self' 'unsafe-inline'; font-src 'self' data:");
  // Hashes are added to script-src in the order given. The searched text ends with the semicolon,
  // which shows that they come last in that directive.
  const std::vector<std::string_view> hashes = {"'sha256-A'", "'sha256-B'"};
  EXPECT_NE(content_security_policy(hashes).find("script-src 'self' 'wasm-unsafe-eval' 'sha256-A' 'sha256-B'; "),
            std::string::npos);
  // SHA-256 of "" in standard base64.
  EXPECT_EQ(script_hash_source(""), "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
}

TEST(AppConfig, CapabilityGrantsExactlyTheTableToMainOnly) {
  const auto ops = shell_capability();
  // The size and the size of the set together show 120 different operations with no duplicate.
  // Adding or removing an operation means changing both numbers.
  EXPECT_EQ(ops.size(), 120u);
  EXPECT_EQ(std::set<std::string_view>(ops.begin(), ops.end()).size(), 120u);
  struct Case {
    std::string_view op, window;
    bool granted;
  };
  // A grant needs both a listed operation and the window "main": window.minimize is refused to
  // "other", and updater.check is refused even to "main". An empty operation name is refused as
  // well.
  const std::vector<Case> cases = {
      {"window.minimize", "main", true},  {"dialog.open", "main", true},     {"store.entries", "main", true},
      {"window_state.save", "main", true}, {"window.minimize", "other", false}, {"updater.check", "main", false},
      {"fs.read_file", "main", false},     {"shell.open", "main", false},   {"opener.open_url", "main", true},    {"", "main", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_shell_operation_granted(c.op, c.window), c.granted) << c.op;
}

TEST(AppConfig, ContentTypesByExtension) {
  // The last extension decides, so "pdf.worker.min-x.mjs" is a script, and its case is ignored, as
  // "logo.SVG" shows. Without an extension the licence file is still served as text, while "blob"
  // falls back to plain bytes.
  const std::vector<std::pair<std::string_view, std::string_view>> cases = {
      {"/index.html", "text/html; charset=utf-8"},
      {"/assets/index-AbC_12-x.js", "text/javascript; charset=utf-8"},
      {"/assets/pdf.worker.min-x.mjs", "text/javascript; charset=utf-8"},
      {"/assets/Icon-x.css", "text/css; charset=utf-8"},
      {"/assets/literata-latin.woff2", "font/woff2"},
      {"/assets/logo.SVG", "image/svg+xml"},
      {"/pdfjs/standard_fonts/FoxitSerif.pfb", "application/x-font-type1"},
      {"/pdfjs/standard_fonts/LiberationSans-Bold.ttf", "font/ttf"},
      {"/pdfjs/standard_fonts/LICENSE_FOXIT", "text/plain; charset=utf-8"},
      {"/assets/blob", "application/octet-stream"},
  };
  for (const auto& [key, type] : cases) EXPECT_EQ(frontend_content_type(key), type) << key;
}

TEST(AppConfig, MainWindowAndVibrancy) {
  // Has to hold before the first element is used below, and also fails when a second window is
  // added.
  ASSERT_EQ(std::size(kWindowTable), 1u);
  const WindowConfig& w = kWindowTable[0];
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.width, 1280);
  EXPECT_EQ(w.height, 820);
  EXPECT_EQ(w.min_width, 720);
  EXPECT_EQ(w.min_height, 480);
  EXPECT_FALSE(w.decorations);
  EXPECT_FALSE(w.native_file_drop);

  // Acrylic and Mica are both answered with "none" and a reason. Asking for no effect also applies
  // "none", so only the null reason tells a granted request from an unsupported one.
  EXPECT_EQ(vibrancy_result_to_json(vibrancy_result(VibrancyEffect::Acrylic)).dump(),
            R"({"applied":"none","reason":"unsupported"})");
  EXPECT_EQ(vibrancy_result_to_json(vibrancy_result(VibrancyEffect::Mica)).dump(),
            R"({"applied":"none","reason":"unsupported"})");
  EXPECT_EQ(vibrancy_result_to_json(vibrancy_result(VibrancyEffect::None)).dump(), R"({"applied":"none","reason":null})");
  // An unknown name gives no value instead of falling back to the effect None.
  EXPECT_EQ(parse_vibrancy_effect("glass"), std::nullopt);
}

}  // namespace
}  // namespace vorin
