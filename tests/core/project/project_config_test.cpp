/*
 * Reads vorin.yaml texts into a project config, writes configs back, and checks values, order and
 * messages. Labels and fields of a wrong shape are logged and skipped while the read still
 * succeeds; a bad value or a repeat in the strict keys fails the whole read. The last two tests go
 * one step further, from raw entries to tags with an ink and to field definitions, which are
 * parsed, validated against the reserved fields and merged into the old map.
 */
#include "core/project/project_config_yaml.hpp"

#include <gtest/gtest.h>

#include "core/collections/field_def.hpp"
#include "core/project/project_file.hpp"
#include "core/project/tag_def.hpp"

namespace vorin {
namespace {

struct LenientCase {
  const char* name;
  std::string text;
  std::string log;  // what the read logs
  std::size_t labels;
  // Tells a missing map from an empty one: `fields: [a, b]` is ignored but leaves an empty map, so
  // true with a size of 0, while a bare `fields:` gives false.
  bool fields_present;
  std::size_t fields;
};

class LenientRead : public testing::TestWithParam<LenientCase> {};

TEST_P(LenientRead, LogsAndSkipsWrongShapes) {
  const LenientCase& c = GetParam();
  testing::internal::CaptureStderr();
  // The id is put in front because a text without one does not read; each case gives only the part
  // under test.
  auto config = read_project_config_yaml("id: p1\n" + c.text);
  std::string log = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(config.ok()) << config.error().text();
  EXPECT_EQ(log, c.log);
  EXPECT_EQ(config.value().labels.size(), c.labels);
  EXPECT_EQ(config.value().fields.has_value(), c.fields_present);
  if (config.value().fields) EXPECT_EQ(config.value().fields->size(), c.fields);
}

// A text in place of a tag list is quoted in the message, a number is not. In `tag_without_id`
// four entries give one label and two log lines, so one entry goes without a message. In
// `fields_repeated` the second `pov` counts as having no usable key, which leaves `pov` and `act`.
// Keys such as 12 and true are accepted as field keys without a log line.
INSTANTIATE_TEST_SUITE_P(
    Cases, LenientRead,
    testing::Values(
        LenientCase{"labels_mapping", "labels: {a: 1}\n", "[vorin] vorin.yaml: a tag list is a mapping, ignored\n", 0,
                    false, 0},
        LenientCase{"labels_text", "labels: revised\n",
                    "[vorin] vorin.yaml: tag list `revised` is not a list, ignored\n", 0, false, 0},
        LenientCase{"labels_number", "labels: 3\n",
                    "[vorin] vorin.yaml: tag list `\xE2\x80\xA6` is not a list, ignored\n", 0, false, 0},
        LenientCase{"labels_empty", "labels:\n", "", 0, false, 0},
        LenientCase{"labels_flow_empty", "labels: []\n", "", 0, false, 0},
        LenientCase{"tag_without_id", "labels: [{name: A}, chapter, '  ', ~]\n",
                    "[vorin] vorin.yaml: a tag without an `id` was skipped\n"
                    "[vorin] vorin.yaml: a tag without an `id` was skipped\n",
                    1, false, 0},
        LenientCase{"empty_tag_entry", "labels:\n- scene\n-\n", "[vorin] vorin.yaml: a tag without an `id` was skipped\n",
                    1, false, 0},
        LenientCase{"list_in_tag_list", "labels: [[a], b]\n",
                    "[vorin] vorin.yaml: a list inside a tag list was skipped\n", 1, false, 0},
        LenientCase{"fields_list", "fields: [a, b]\n", "[vorin] vorin.yaml: `fields` is not a mapping, ignored\n", 0,
                    true, 0},
        LenientCase{"fields_repeated", "fields:\n  pov: {type: codex-ref}\n  act: {}\n  pov: {}\n",
                    "[vorin] vorin.yaml: a field with no usable key was skipped\n", 0, true, 2},
        LenientCase{"fields_number_key", "fields:\n  12: {}\n  true: {}\n", "", 0, true, 2},
        LenientCase{"fields_null", "fields:\n", "", 0, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Empty labels and statuses are still written as `[]`, but a config without `fields` is written
// without that key.
TEST(ProjectConfigYaml, OnlyIdReadsDefaultsAndWritesInOrder) {
  auto config = read_project_config_yaml("id: p1\n");
  ASSERT_TRUE(config.ok());
  EXPECT_EQ(write_project_config_yaml(config.value()),
            "format: 1\nid: p1\ntitle: ''\nlang: en\ntargets: {project: null, session: null, unit: words}\n"
            "labels: []\nstatuses: []\n");
}

// Keys the config has no member for come out sorted, at the top and inside: `codex_kinds`,
// `compile`, `plot`, and `alpha` before `zeta`. A field definition starts with type, name and
// options, and its extra key `x` follows. A tag keeps its extra key `k` too.
TEST(ProjectConfigYaml, KeptKeysGoBetweenStatusesAndFields) {
  const std::string text =
      "id: p1\nplot: {structure: three-act}\nfields:\n  act: {name: Act, options: [a], type: choice, x: 1}\n"
      "compile:\n  zeta: 1\n  alpha: [a, b]\ncodex_kinds: []\nlabels: [chapter, {id: s, color: shu, k: 1}]\n";
  auto config = read_project_config_yaml(text);
  ASSERT_TRUE(config.ok());
  EXPECT_EQ(write_project_config_yaml(config.value()),
            "format: 1\nid: p1\ntitle: ''\nlang: en\ntargets: {project: null, session: null, unit: words}\n"
            "labels: [chapter, {id: s, color: shu, k: 1}]\nstatuses: []\n"
            "codex_kinds: []\ncompile:\n  alpha:\n  - a\n  - b\n  zeta: 1\nplot:\n  structure: three-act\n"
            "fields:\n  act: {type: choice, name: Act, options: [a], x: 1}\n");
  // Writing reorders the text, so the round trip is compared by value and not by text.
  auto back = read_project_config_yaml(write_project_config_yaml(config.value()));
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.value(), config.value());
}

TEST(ProjectConfigYaml, StrictKeysFail) {
  // One broken rule in each text: a repeated id, no id, a negative format, a list as title, an
  // unknown unit, a repeated key inside `targets`, and a flow list that is not closed.
  for (const char* text : {"id: a\nid: b\n", "title: x\n", "id: a\nformat: -1\n", "id: a\ntitle: [x]\n",
                           "id: a\ntargets: {unit: pages}\n", "id: a\ntargets: {project: 1, project: 2}\n",
                           "id: [a\n"}) {
    EXPECT_FALSE(read_project_config_yaml(text).ok()) << text;
  }
  // An id of blanks counts as missing. This call also gets the project folder, from which the
  // error takes its path: `/p` gives `/p/vorin.yaml`.
  auto blank = read_project_file("/p", "id: '  '\n");
  ASSERT_FALSE(blank.ok());
  EXPECT_EQ(blank.error().kind(), ErrorKind::Format);
  EXPECT_EQ(blank.error().path(), "/p/vorin.yaml");
  EXPECT_EQ(blank.error().message(), "missing `id`");
}

TEST(ProjectConfigYaml, NewProjectRoundTrips) {
  ProjectConfig config = new_project_config("p1", "Book");
  auto back = read_project_config_yaml(write_project_config_yaml(config));
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.value(), config);
  EXPECT_EQ(config.labels.size(), 3u);
  EXPECT_EQ(config.statuses.size(), 4u);
}

// The list decides the ink when a tag names none: `chapter` is Kuchiba among labels and Nezumi
// among statuses. A known colour wins over that, and an unknown one such as `teal` falls back to
// Nezumi among statuses. A blank name is read as no name.
TEST(TagDef, InksByListAndColour) {
  auto tag = [](const char* id, std::optional<std::string> color, std::optional<std::string> name = {}) {
    return LenientTag{color.has_value() || name.has_value(), id, name, color, {}};
  };
  EXPECT_EQ(tag_def_from_raw(tag("chapter", {}), TagList::Labels).color, Ink::Kuchiba);
  EXPECT_EQ(tag_def_from_raw(tag("chapter", {}), TagList::Statuses).color, Ink::Nezumi);
  EXPECT_EQ(tag_def_from_raw(tag("done", {}), TagList::Statuses).color, Ink::Koke);
  EXPECT_EQ(tag_def_from_raw(tag("x", "teal"), TagList::Statuses).color, Ink::Nezumi);
  EXPECT_EQ(tag_def_from_raw(tag("x", "shu"), TagList::Statuses).color, Ink::Shu);
  EXPECT_EQ(tag_def_from_raw(tag("x", {}, "  "), TagList::Labels).name, std::nullopt);
}

// Parsing is forgiving: a reserved key keeps its own type whatever the file says, and an unknown
// type becomes text, each with a log line. Validation is not, and returns an error for the list.
TEST(FieldDefs, ParseValidateMerge) {
  testing::internal::CaptureStderr();
  FieldDef pov = read_field_def("pov", PlainValue{{"type", "text"}});
  FieldDef odd = read_field_def("mood", PlainValue{{"type", "colour"}, {"name", "Mood"}});
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(pov.type, FieldType::CodexRef);
  EXPECT_TRUE(pov.reserved);
  EXPECT_EQ(odd.type, FieldType::Text);
  EXPECT_EQ(log,
            "[vorin] vorin.yaml: reserved field `pov` keeps its own type\n"
            "[vorin] vorin.yaml: field `mood` has unknown type `colour`, read as text\n");

  std::vector<FieldDef> reserved;
  // Built from the reserved table so the list is valid by itself; each bad entry below is then the
  // only thing wrong with it.
  for (const auto& r : kReservedFields) reserved.push_back({std::string(r.key), {}, r.type, {}, true});
  EXPECT_TRUE(validate_field_defs(reserved).ok());
  struct Bad {
    FieldDef def;
    std::string message;
  };
  for (const auto& [def, message] :
       {Bad{{"Act", {}, FieldType::Text, {}, false}, "`Act` is not a field key"},
        Bad{{"pov", {}, FieldType::Text, {}, true}, "field `pov` is listed twice"},
        Bad{{"act", std::string(" "), FieldType::Text, {}, false}, "field `act` has a blank name"}}) {
    auto defs = reserved;
    defs.push_back(def);
    auto status = validate_field_defs(defs);
    ASSERT_FALSE(status.ok());
    EXPECT_TRUE(status.error().message().starts_with(message)) << status.error().message();
  }
  auto wrong_type = reserved;
  wrong_type[0].type = FieldType::Text;
  EXPECT_EQ(validate_field_defs(wrong_type).error().message(), "field `pov` is reserved and keeps its type");
  EXPECT_EQ(validate_field_defs({}).error().message(), "reserved field `pov` is missing");

  // `Weird` and `gone` are both empty and both absent from the new list, so only the key decides:
  // `gone` is dropped and `Weird` stays. `act` gains its name and keeps the extra `note`.
  FieldsMap old_fields = {{"act", PlainValue{{"type", "number"}, {"note", "mine"}}},
                          {"Weird", PlainValue::object()},
                          {"gone", PlainValue::object()}};
  FieldsMap merged = merge_field_defs(old_fields, {{"act", std::string("Act"), FieldType::Number, {}, false}}, false);
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_EQ(merged[0].first, "act");
  EXPECT_EQ(merged[0].second, (PlainValue{{"type", "number"}, {"name", "Act"}, {"note", "mine"}}));
  EXPECT_EQ(merged[1].first, "Weird");
}

}  // namespace
}  // namespace vorin
