/*
 * Reads compile settings out of project YAML and shows that bad values cost a warning and a
 * default, not a failure, while the check before a save is strict and returns an error. The
 * reading tests go through read_config(), which parses a small project and captures what the
 * conversion prints to stderr, so the settings and the warnings are judged together. The strict
 * check also tidies what it accepts: presets come back in format order and the author's spaces are
 * collapsed. A last test covers the search for a top-level id line.
 */
#include <gtest/gtest.h>

#include "core/export/compile_config.hpp"
#include "core/project/project_config_yaml.hpp"

namespace vorin {
namespace {

struct Read {
  CompileConfig config;
  std::string log;
};

// The given text follows three fixed top-level keys, so it has to start at column zero to be read
// as further keys of the project.
Read read_config(const std::string& yaml) {
  auto project = read_project_config_yaml("format: 1\nid: p\ntitle: T\n" + yaml);
  EXPECT_TRUE(project.ok()) << yaml;
  // Capture starts after the parsing, so the log holds what compile_config_of prints and nothing
  // from the parser.
  testing::internal::CaptureStderr();
  CompileConfig config = compile_config_of(*project);
  return {config, testing::internal::GetCapturedStderr()};
}

// Built in kCompileFormats order, which makes the indexes used below stable: 0 is md, 2 docx, 3
// epub and 4 pdf.
std::vector<CompilePreset> defaults() {
  std::vector<CompilePreset> out;
  for (CompileFormat format : kCompileFormats) out.push_back(compile_default_preset(format));
  return out;
}

TEST(CompileConfig, Defaults) {
  Read read = read_config("");
  EXPECT_EQ(read.config, (CompileConfig{std::nullopt, std::nullopt, defaults()}));
  EXPECT_EQ(read.log, "");
  EXPECT_EQ(read.config.presets[2].font, "Times New Roman");
  EXPECT_EQ(read.config.presets[0].paragraphs, CompileParagraphs::spaced);
  EXPECT_TRUE(read.config.presets[4].running_heads);
  EXPECT_EQ(read.config.presets[2].page, PageSize::a4);
}

TEST(CompileConfig, LenientReading) {
  struct Case { std::string yaml; std::string log; std::function<void(const CompileConfig&)> check; };
  // The fallback is as narrow as the damage: a `compile:` that is no mapping resets all presets, a
  // preset that is no mapping resets that preset, and one bad value resets that key. An empty
  // `last:` counts as unset and is silent, as is the unknown key `x`. A folder scope whose id is
  // blank is refused as a whole and falls back to the manuscript.
  for (const Case& c : std::vector<Case>{
           {"compile: 3\n", "[vorin] vorin.yaml: `compile:` is not a mapping, using the defaults\n",
            [](const CompileConfig& config) { EXPECT_EQ(config.presets, defaults()); }},
           {"compile:\n  last: mobi\n", "[vorin] vorin.yaml: compile last `\"mobi\"` is unknown\n",
            [](const CompileConfig& config) { EXPECT_EQ(config.last, std::nullopt); }},
           {"compile:\n  last:\n", "", [](const CompileConfig& config) { EXPECT_EQ(config.last, std::nullopt); }},
           {"compile:\n  last: epub\n", "", [](const CompileConfig& config) { EXPECT_EQ(config.last, CompileFormat::epub); }},
           {"compile:\n  md: spaced\n", "[vorin] vorin.yaml: compile md is not a mapping, using the default\n",
            [](const CompileConfig& config) { EXPECT_EQ(config.presets[0], compile_default_preset(CompileFormat::md)); }},
           {"compile:\n  md:\n    front_matter: 'yes'\n",
            "[vorin] vorin.yaml: compile md front_matter `\"yes\"` is not valid, using the default\n",
            [](const CompileConfig& config) { EXPECT_TRUE(config.presets[0].front_matter); }},
           {"compile:\n  epub:\n    scope: {kind: folder, id: '  '}\n",
            "[vorin] vorin.yaml: compile epub scope `{\"id\":\"  \",\"kind\":\"folder\"}` is not valid, using the default\n",
            [](const CompileConfig& config) { EXPECT_EQ(config.presets[3].scope, CompileScope{CompileScopeManuscript{}}); }},
           {"compile:\n  epub:\n    scope: {kind: collection, id: 42}\n    font: ' Gentium '\n    page: letter\n    x: 1\n", "",
            [](const CompileConfig& config) {
              // The id is written as a bare number in the YAML and must arrive as the text "42".
              EXPECT_EQ(config.presets[3].scope, CompileScope{CompileScopeCollection{"42"}});
              EXPECT_EQ(config.presets[3].font, "Gentium");
              EXPECT_EQ(config.presets[3].page, PageSize::letter);
            }},
           {"author: '  Ann   B.  Writer '\n", "",
            [](const CompileConfig& config) { EXPECT_EQ(config.author, "Ann B. Writer"); }},
           {"author: '   '\n", "", [](const CompileConfig& config) { EXPECT_EQ(config.author, std::nullopt); }},
       }) {
    Read read = read_config(c.yaml);
    // The whole log is compared, so an empty expectation also proves that no warning was printed.
    EXPECT_EQ(read.log, c.log) << c.yaml;
    c.check(read.config);
  }
}

TEST(CompileConfig, Check) {
  // Valid but untidy: the presets are reversed and the author has stray spaces. The check has to
  // accept it and hand back the tidy form.
  CompileConfig good{std::string(" Ann  Lee "), CompileFormat::md, defaults()};
  std::reverse(good.presets.begin(), good.presets.end());
  auto checked = compile_config_check(good);
  ASSERT_TRUE(checked.ok());
  EXPECT_EQ(checked->presets, defaults());
  EXPECT_EQ(checked->author, "Ann Lee");

  struct Case { std::function<void(CompileConfig&)> change; std::string message; };
  // Each change breaks one rule of an otherwise valid config. Erasing index 3 removes epub, and
  // pushing a copy of index 0 makes a second md, so a missing and a doubled preset give the same
  // kind of message. An id or font of nothing but white space counts as blank.
  for (const Case& c : std::vector<Case>{
           {[](CompileConfig& config) { config.presets.erase(config.presets.begin() + 3); }, "exactly one epub preset is needed"},
           {[](CompileConfig& config) { config.presets.push_back(config.presets[0]); }, "exactly one md preset is needed"},
           {[](CompileConfig& config) { config.presets[1].scope = CompileScopeFolder{" "}; }, "the scope has no id"},
           {[](CompileConfig& config) { config.presets[2].font = "\t"; }, "the font is blank"},
       }) {
    // Made anew for each case, so one change can't hide behind the one before.
    CompileConfig config{std::nullopt, std::nullopt, defaults()};
    c.change(config);
    auto result = compile_config_check(config);
    ASSERT_FALSE(result.ok()) << c.message;
    EXPECT_EQ(result.error().message(), c.message);
  }
}

TEST(CompileConfig, IdLineFind) {
  // The key may stand on a later line, in quotes or before a CRLF. An indented id belongs to a
  // nested mapping, and "idx" merely begins with the same letters, so both are passed over.
  EXPECT_TRUE(yaml_id_line_find("title: x\nid: 3"));
  EXPECT_TRUE(yaml_id_line_find("'id': 3\r\n"));
  EXPECT_FALSE(yaml_id_line_find("a: 1\n  id: 3"));
  EXPECT_FALSE(yaml_id_line_find("idx: 1"));
  EXPECT_FALSE(yaml_id_line_find(""));
}

}  // namespace
}  // namespace vorin
