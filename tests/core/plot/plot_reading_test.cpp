/*
 * Checks how a project's YAML becomes plot data: plotlines, the beat structure with its columns,
 * the logline and synopsis, and the field list that depends on the structure. Two tables of cases
 * drive the first two readers, and each row pairs YAML with the expected value and the exact
 * warnings on stderr. Bad entries are dropped, some with a warning and some silently, while the
 * good ones beside them are still read. The built-in beat templates are checked last.
 */
#include "core/plot/plot_reading.hpp"
#include "core/collections/field_defs_with_plot.hpp"

#include <gtest/gtest.h>

#include "support/yaml_fixtures.hpp"

#include "core/plot/beat_templates.hpp"
#include "platform/json/json_io.hpp"

namespace vorin {
namespace {

ProjectConfig config_of(const std::string& yaml) { return test::project_config_of(yaml); }

// The prefix of the readers' warnings. A row adds it once per expected warning, so it also fixes
// how many there are.
const std::string L = "[vorin] vorin.yaml: ";

struct PlotlinesCase {
  const char* name;
  std::string yaml;
  std::vector<PlotlineDef> plotlines;
  std::string log;
};

class Plotlines : public testing::TestWithParam<PlotlinesCase> {};

// The config is parsed before the capture starts, so the log holds what read_plotlines itself
// prints. It is compared whole: a warning too many fails the case just as a missing one does.
TEST_P(Plotlines, Read) {
  ProjectConfig config = config_of(GetParam().yaml);
  testing::internal::CaptureStderr();
  auto plotlines = read_plotlines(config);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), GetParam().log);
  EXPECT_EQ(plotlines, GetParam().plotlines);
}

// Ids are trimmed, a bare number becomes text, and runs of spaces and line breaks in a name shrink
// to one space. A text color outside the inks is dropped with a warning, even when empty, while a
// list or null goes silently; the plotline itself stays. In `skips` the id of 64 characters is
// kept and the one of 65 is not, and the second `a` is dropped whole, so its name Two is lost.
INSTANTIATE_TEST_SUITE_P(
    Cases, Plotlines,
    testing::Values(
        PlotlinesCase{"not_a_list", "plotlines: {a: 1}\n", {}, ""},
        PlotlinesCase{"bare_item", "plotlines: [' main ', 7]\n", {{"main", {}, {}}, {"7", {}, {}}}, ""},
        PlotlinesCase{"name_over_lines", "plotlines:\n- id: a\n  name: \"  Love \\n\\n  story \"\n  color: ' seiji '\n",
                      {{"a", "Love story", "seiji"}}, ""},
        PlotlinesCase{"colors",
                      "plotlines:\n- {id: a, color: Ai}\n- {id: b, color: akari}\n- {id: c, color: ''}\n"
                      "- {id: d, color: [ai]}\n- {id: e, color: null}\n",
                      {{"a", {}, {}}, {"b", {}, {}}, {"c", {}, {}}, {"d", {}, {}}, {"e", {}, {}}},
                      L + "plotline color `Ai` is not one of the plotline inks, ignored\n" + L +
                          "plotline color `akari` is not one of the plotline inks, ignored\n" + L +
                          "plotline color `` is not one of the plotline inks, ignored\n"},
        PlotlinesCase{"skips",
                      "plotlines:\n- {name: x}\n- ''\n- {id: a}\n- {id: a, name: Two}\n- " + std::string(65, 'x') +
                          "\n- " + std::string(64, 'y') + "\n",
                      {{"a", {}, {}}, {std::string(64, 'y'), {}, {}}},
                      L + "a plotline without an `id` was skipped\n" + L +
                          "a plotline without an `id` was skipped\n" + L +
                          "plotline `a` is listed twice; the first one is kept\n" + L +
                          "a plotline id over 64 chars or with a line break was skipped\n"}),
    [](const auto& info) { return info.param.name; });

struct PlotCase {
  const char* name;
  std::string yaml;
  std::string json;  // the PlotConfig as the front end receives it
  std::string log;
};

class PlotBlock : public testing::TestWithParam<PlotCase> {};

TEST_P(PlotBlock, Read) {
  ProjectConfig config = config_of(GetParam().yaml);
  testing::internal::CaptureStderr();
  PlotConfig plot = read_plot_config(config);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), GetParam().log);
  EXPECT_EQ(to_json_string(plot), GetParam().json);
}

// With nothing to read, `columns` is still an empty list, but there is no `custom_beats` key. That
// key appears below only where a valid custom beat stands beside a named template.
const std::string kEmpty = R"({"structure":null,"columns":[]})";

// In `custom`, two of seven beats survive: hook, and e, whose end equals its start at 10. The
// others fall to a repeated id, an id starting with a dash, an end of 20 before a start of 30, an
// empty name and a position given as text. Ids are trimmed but names keep their spaces. In
// `columns` a blank title or empty `after` becomes null, and a repeated id gets the same warning
// as a missing parent.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlotBlock,
    testing::Values(
        PlotCase{"absent", "", kEmpty, ""},
        PlotCase{"null", "plot: null\n", kEmpty, ""},
        PlotCase{"not_a_mapping", "plot: [a]\n", kEmpty, L + "`plot` is not a mapping, ignored\n"},
        PlotCase{"blank_structure", "plot: {structure: '  '}\n", kEmpty, ""},
        PlotCase{"unknown_template", "plot: {structure: four-act}\n", kEmpty,
                 L + "unknown structure template `four-act`, ignored\n"},
        PlotCase{"custom_without_beats", "plot: {structure: custom, beats: [{id: a, name: A, at: 101}]}\n", kEmpty,
                 L + "a custom beat that breaks the rules was skipped\n" + L +
                     "a custom structure with no valid beat, ignored\n"},
        PlotCase{"custom",
                 "plot:\n  structure: ' custom '\n  beats:\n  - {id: ' hook ', name: ' Hook', at: 0, end: null}\n"
                 "  - {id: hook, name: Again, at: 5}\n  - {id: -x, name: X, at: 5}\n"
                 "  - {id: b, name: B, at: 30, end: 20}\n  - {id: c, name: '', at: 3}\n"
                 "  - {id: d, name: D, at: '3'}\n  - {id: e, name: 7, at: 10, end: 10}\n",
                 R"({"structure":{"template":"custom","beats":[{"id":"hook","name":" Hook","at":0.0,"end":null},)"
                 R"({"id":"e","name":"7","at":10.0,"end":10.0}]},"columns":[]})",
                 L + "a custom beat that breaks the rules was skipped\n" + L +
                     "a custom beat that breaks the rules was skipped\n" + L +
                     "a custom beat that breaks the rules was skipped\n" + L +
                     "a custom beat that breaks the rules was skipped\n" + L +
                     "a custom beat that breaks the rules was skipped\n"},
        PlotCase{"template_with_custom_beats",
                 "plot: {structure: seven-point, beats: [{id: x, name: X, at: 1}, {id: " + std::string(41, 'y') +
                     ", name: Y, at: 2}]}\n",
                 R"({"structure":{"template":"seven-point","beats":[{"id":"hook","name":null,"at":0.0,"end":null},)"
                 R"({"id":"plot-turn-1","name":null,"at":15.0,"end":null},{"id":"pinch-1","name":null,"at":35.0,"end":null},)"
                 R"({"id":"midpoint","name":null,"at":50.0,"end":null},{"id":"pinch-2","name":null,"at":65.0,"end":null},)"
                 R"({"id":"plot-turn-2","name":null,"at":85.0,"end":null},{"id":"resolution","name":null,"at":98.0,"end":null}]},)"
                 R"("columns":[],"custom_beats":[{"id":"x","name":"X","at":1.0,"end":null}]})",
                 L + "a custom beat that breaks the rules was skipped\n"},
        PlotCase{"no_structure_custom_beats_none_valid", "plot: {beats: [{id: x}]}\n", kEmpty,
                 L + "a custom beat that breaks the rules was skipped\n"},
        PlotCase{"columns",
                 "plot:\n  columns:\n  - {id: c1, parent: ' f1 ', title: '  ', after: ' c0 '}\n"
                 "  - {id: c1, parent: f2}\n  - {id: c2}\n  - text\n  - {id: c3, parent: f1, title: ' Act ', after: ''}\n",
                 R"({"structure":null,"columns":[{"id":"c1","title":null,"parent":"f1","after":"c0"},)"
                 R"({"id":"c3","title":" Act ","parent":"f1","after":null}]})",
                 L + "a plot column without an id or parent was skipped\n" + L +
                     "a plot column without an id or parent was skipped\n" + L +
                     "a plot column without an id or parent was skipped\n"}),
    [](const auto& info) { return info.param.name; });

// Outer spaces are kept in the result, yet a text of spaces alone counts as unset, as does a key
// with no value. The capture spans both reads, so it also shows that the good logline prints
// nothing.
TEST(TextSetting, LoglineAndSynopsis) {
  ProjectConfig config = config_of("logline: ' A tale '\nsynopsis: [a]\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(read_text_setting(config, "logline"), " A tale ");
  EXPECT_EQ(read_text_setting(config, "synopsis"), std::nullopt);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), L + "`synopsis` is not text, ignored\n");
  EXPECT_EQ(read_text_setting(config_of("logline: '  '\n"), "logline"), std::nullopt);
  EXPECT_EQ(read_text_setting(config_of("logline:\n"), "logline"), std::nullopt);
}

std::vector<std::string> keys_of(const std::vector<FieldDef>& defs) {
  std::vector<std::string> keys;
  for (const FieldDef& d : defs) keys.push_back(d.key);
  return keys;
}

// A structure brings its own `beat` field, so the project's field of that name gives way with a
// warning and the derived one comes last. `pov` keeps the place the project gave it, and the
// reserved fields it left out follow.
TEST(FieldDefs, ReservedAndBeatFields) {
  ProjectConfig with = config_of("plot: {structure: three-act}\nfields: {mood: {type: text}, beat: {type: text}, "
                                 "pov: {type: text, name: Viewpoint}, Bad: {type: text}}\n");
  testing::internal::CaptureStderr();
  auto defs = plot_field_defs(with);
  std::string log = testing::internal::GetCapturedStderr();
  // Searched for rather than compared whole, so further warnings from the same call do not fail
  // the test.
  EXPECT_NE(log.find(L + "field `beat` is the structure's beat field meanwhile\n"), std::string::npos) << log;
  EXPECT_NE(log.find(L + "field key `Bad` is not valid, skipped\n"), std::string::npos) << log;
  EXPECT_EQ(keys_of(defs), (std::vector<std::string>{"mood", "pov", "story_date", "story_sort", "location",
                                                      "plotlines", "beat"}));
  EXPECT_EQ(defs[1].name, "Viewpoint");
  // The project's name for a reserved field is kept but its type is not: `type: text` is
  // overridden here.
  EXPECT_EQ(defs[1].type, FieldType::CodexRef);
  EXPECT_EQ(defs.back().type, FieldType::Choice);
  EXPECT_EQ(defs.back().options.size(), 7u);
  EXPECT_EQ(defs.back().options[0], "setup");
  EXPECT_TRUE(defs.back().reserved);

  // With no structure the name `beat` is free, so the project's own field stays and keeps its
  // first place.
  testing::internal::CaptureStderr();
  auto without = plot_field_defs(config_of("fields: {beat: {type: text}}\n"));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(keys_of(without),
            (std::vector<std::string>{"beat", "pov", "story_date", "story_sort", "location", "plotlines"}));
}

TEST(BeatTemplates, FourInFileOrder) {
  EXPECT_EQ(beat_template_ids(),
            (std::vector<std::string_view>{"three-act", "save-the-cat", "heros-journey", "seven-point"}));
  auto cat = find_beat_template("save-the-cat");
  ASSERT_TRUE(cat);
  ASSERT_EQ(cat->size(), 15u);
  EXPECT_EQ((*cat)[1].id, "theme-stated");
  EXPECT_EQ((*cat)[2].at, 1);
  EXPECT_EQ((*cat)[14].end, 100);
  EXPECT_EQ(find_beat_template("heros-journey")->size(), 12u);
  EXPECT_EQ(find_beat_template("custom"), std::nullopt);
  for (std::string_view id : beat_template_ids()) {
    // value() throws when a listed id has no template, which fails the test. The named vector
    // keeps the beats alive for the loop below.
    const std::vector<BeatDef> beats = find_beat_template(id).value();
    for (const BeatDef& b : beats) {
      EXPECT_TRUE(is_valid_beat_id(b.id)) << b.id;
      EXPECT_TRUE(beat_positions_ok(b.at, b.end)) << b.id;
    }
  }
}

}  // namespace
}  // namespace vorin
