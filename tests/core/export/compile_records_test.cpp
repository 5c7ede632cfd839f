/*
 * Fixes the JSON shape of the compile records and the errors met when reading them. A config and a
 * result are compared with complete strings, so field order, default values and the null for an
 * absent optional all count, and the config is also read back and compared with the original.
 * Texts with a field left out or an unknown format must fail with a message that names the field
 * or value at fault.
 */
#include <gtest/gtest.h>

#include "core/export/compile_records.hpp"
#include "platform/json/json_io.hpp"

namespace vorin {
namespace {

TEST(CompileRecords, JsonForms) {
  CompileConfig config;
  config.presets.push_back(CompilePreset{.format = CompileFormat::epub, .scope = CompileScopeFolder{"f1"}, .font = "Serif"});
  // Only format, scope and font are set above; the other preset values in the text, such as page
  // a5, are the record's defaults.
  EXPECT_EQ(to_json_string(config),
            R"({"author":null,"last":null,"presets":[{"format":"epub","scope":{"kind":"folder","id":"f1"},)"
            R"("front_matter":true,"paragraphs":"book","page":"a5","font":"Serif","running_heads":false,)"
            R"("page_numbers":false,"comments":"drop","suggestions":"accept"}]})");
  auto back = read_json_text<CompileConfig>(to_json_string(config));
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(*back, config);

  CompileResult result{.path = "/b.md", .pages = std::nullopt, .warnings = {WarningImagesSkipped{2}, WarningFontMissing{"X"}, WarningScriptMissing{"Old Hungarian"}}};
  EXPECT_EQ(to_json_string(result),
            R"({"path":"/b.md","format":"md","bytes":0,"docs":0,"excluded":0,"pages":null,)"
            R"("warnings":[{"kind":"images_skipped","count":2},{"kind":"font_missing","font":"X"},)"
            R"({"kind":"script_missing","script":"Old Hungarian"}],"files":0,"ms":0})");
}

TEST(CompileRecords, ReadingPresets) {
  struct Case { std::string json; std::string error; };
  // The base has no closing brace and no running_heads, so a case can add its own ending; leaving
  // out running_heads must be an error, not a silent default.
  const std::string base = R"("format":"md","scope":{"kind":"manuscript"},"front_matter":true,"paragraphs":"book","page":"a4","font":"F")";
  for (const Case& c : std::vector<Case>{
           {"{" + base + R"(,"running_heads":true,"page_numbers":true})", ""},
           {"{" + base + R"(,"page_numbers":true})", "running_heads"},
           {R"({"format":"odt"})", "odt"},
           {R"({"presets":[],"last":"rtf"})", "rtf"},
       }) {
    // The word presets in the text decides which record type is read.
    bool is_config = c.json.find("presets") != std::string::npos;
    std::string error = is_config ? (read_json_text<CompileConfig>(c.json) ? "" : read_json_text<CompileConfig>(c.json).error().message)
                                  : (read_json_text<CompilePreset>(c.json) ? "" : read_json_text<CompilePreset>(c.json).error().message);
    if (c.error.empty()) EXPECT_EQ(error, "") << c.json;
    else EXPECT_NE(error.find(c.error), std::string::npos) << c.json << " -> " << error;
  }
  auto scope = read_json_text<CompileScope>(R"({"kind":"collection"})");
  ASSERT_FALSE(scope.ok());
  EXPECT_NE(scope.error().message.find("missing field `id`"), std::string::npos);
}

}  // namespace
}  // namespace vorin
