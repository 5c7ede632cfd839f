/*
 * Edits the `targets` and `fields` parts of small vorin.yaml texts and compares the saved text and
 * the log byte for byte. A helper reads the text into a config, puts the new value into it as the
 * result to expect, and passes the edited text with that config to the save step. Two tables of
 * cases run through the helpers, while the plain tests take the texts where the editor gives
 * nothing or the whole file is written again.
 */
#include "core/project/project_block_edit.hpp"

#include <gtest/gtest.h>

#include "core/project/project_config_yaml.hpp"
#include "core/project/project_file.hpp"

namespace vorin {
namespace {

// Runs one edit the way the store saves: edit in place, check by reading back,
// else rewrite the whole file with the editor's log line.
struct Saved {
  std::string text;
  std::string log;
};

// The text must read as a config: the check here does not stop the helper, and the next step takes
// the value regardless.
Saved save_targets(const std::string& text, const Targets& targets) {
  auto config = read_project_config_yaml(text);
  EXPECT_TRUE(config.ok());
  ProjectConfig expected = config.value();
  expected.targets = targets;
  // Capture starts after the first read, so the log holds only what the edit and the save write.
  testing::internal::CaptureStderr();
  std::string out = project_file_text_to_save(edit_targets_in_place(text, targets), expected, kTargetsFallbackMessage);
  return {out, testing::internal::GetCapturedStderr()};
}

Saved save_fields(const std::string& text, const FieldsMap& fields) {
  auto config = read_project_config_yaml(text);
  EXPECT_TRUE(config.ok());
  ProjectConfig expected = config.value();
  expected.fields = fields;
  testing::internal::CaptureStderr();
  // The fields editor also gets the old fields, so it can tell an unchanged entry from a changed
  // one. A text with no `fields` key passes an empty map, as in the `inserted_after_statuses`
  // case.
  std::string out = project_file_text_to_save(
      edit_fields_in_place(text, config.value().fields.value_or(FieldsMap{}), fields), expected,
      kFieldsFallbackMessage);
  return {out, testing::internal::GetCapturedStderr()};
}

struct TargetsCase {
  const char* name;
  std::string text;
  std::string expected;
  // Picks the expected log: the fallback message when true, an empty log when false.
  bool rewritten;
};

class TargetsInPlace : public testing::TestWithParam<TargetsCase> {};

TEST_P(TargetsInPlace, KeepsTheRestOfTheFile) {
  Targets t;
  t.project = 90000;
  Saved saved = save_targets(GetParam().text, t);
  EXPECT_EQ(saved.text, GetParam().expected);
  EXPECT_EQ(saved.log, GetParam().rewritten
                           ? "[vorin] vorin.yaml: targets line not editable in place, rewriting the file\n"
                           : "");
}

// The line expected for a project target of 90000 with nothing else set: the session shows as null
// and the unit as words.
const char* kNewTargets = "targets: {project: 90000, session: null, unit: words}";

// The block case folds three lines, the key and its two children, into one flow line. A comment on
// the key line moves behind the new value with its two spaces. Without a `targets` key the line
// goes after `lang`, or at the end, where `id: p` first gains the newline it lacks. New lines take
// the line ending of the file, and a last line without a newline stays so.
INSTANTIATE_TEST_SUITE_P(
    Cases, TargetsInPlace,
    testing::Values(
        TargetsCase{"replaced_crlf", "id: p\r\n# mine\r\ntargets: {project: 1, session: null, unit: words}\r\nx: 1\r\n",
                    std::string("id: p\r\n# mine\r\n") + kNewTargets + "\r\nx: 1\r\n", false},
        TargetsCase{"block_replaced", "id: p\ntargets:\n  project: 1\n  unit: words\nlang: en\n",
                    std::string("id: p\n") + kNewTargets + "\nlang: en\n", false},
        TargetsCase{"key_line_comment_kept", "id: p\r\ntargets:  # goals\r\n  project: 1\r\nlang: en\r\n",
                    std::string("id: p\r\n") + kNewTargets + "  # goals\r\nlang: en\r\n", false},
        TargetsCase{"inserted_after_lang", "id: p\nlang: en # lang\nlabels: []",
                    std::string("id: p\nlang: en # lang\n") + kNewTargets + "\nlabels: []", false},
        TargetsCase{"inserted_after_last_line", "id: p",
                    std::string("id: p\n") + kNewTargets + "\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Calls the editor directly, because the helper needs a text that reads and a repeated key does
// not.
TEST(TargetsInPlace, TwoTargetsKeysRewriteTheWholeFile) {
  Targets t;
  t.project = 90000;
  const std::string text = "id: p\ntargets: {unit: words}\ntargets: {unit: words}\n";
  // A repeated declared key does not read at all; the block editor gives none.
  EXPECT_EQ(edit_targets_in_place(text, t), std::nullopt);
  // A flow `targets` line with a comment is found and replaced; the comment stays on the line.
  EXPECT_EQ(edit_targets_in_place("id: p\ntargets: {unit: chars} # goal\n", t),
            std::string("id: p\n") + kNewTargets + " # goal\n");
}

struct FieldsCase {
  const char* name;
  std::string text;
  // The whole new map, not a list of changes: a field left out of it is removed.
  FieldsMap fields;
  std::string expected;
  bool rewritten;
};

class FieldsInPlace : public testing::TestWithParam<FieldsCase> {};

TEST_P(FieldsInPlace, KeepsUnchangedLinesAndComments) {
  Saved saved = save_fields(GetParam().text, GetParam().fields);
  EXPECT_EQ(saved.text, GetParam().expected);
  EXPECT_EQ(saved.log,
            GetParam().rewritten ? "[vorin] vorin.yaml: fields not editable in place, rewriting the file\n" : "");
}

PlainValue def(const char* type) { return PlainValue{{"type", type}}; }

// In the first case `pov` keeps its odd spacing and its comments, while `act` goes from number to
// date and is written fresh, with spaces inside the braces. Removing `act` drops only its own
// line; the comment above it stays in the block, below `pov`.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldsInPlace,
    testing::Values(
        FieldsCase{"unchanged_kept_changed_fresh",
                   "id: p\nfields: # my fields\n  # point of view\n  pov:   {type: codex-ref}  # who\n"
                   "  act: {type: number}\nplot: {}\n",
                   {{"pov", def("codex-ref")}, {"act", def("date")}},
                   "id: p\nfields: # my fields\n  # point of view\n  pov:   {type: codex-ref}  # who\n"
                   "  act: { type: date }\nplot: {}\n",
                   false},
        FieldsCase{"crlf", "id: p\r\nfields:\r\n  pov: {type: codex-ref}\r\n",
                   {{"pov", def("codex-ref")}, {"mood", def("text")}},
                   "id: p\r\nfields:\r\n  pov: {type: codex-ref}\r\n  mood: { type: text }\r\n", false},
        FieldsCase{"comment_of_removed_field", "id: p\nfields:\n  # about act\n  act: {type: number}\n  pov: {type: codex-ref}\n",
                   {{"pov", def("codex-ref")}},
                   "id: p\nfields:\n  pov: {type: codex-ref}\n  # about act\n", false},
        FieldsCase{"inserted_after_statuses", "id: p\nstatuses: [a]\nx: 1\n", {{"pov", def("codex-ref")}},
                   "id: p\nstatuses: [a]\nfields:\n  pov: { type: codex-ref }\nx: 1\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FieldsInPlace, RewriteFallbackWritesTheRecord) {
  // The key repeated: not readable, not editable in place.
  EXPECT_EQ(edit_fields_in_place("id: p\nfields:\n  a: {}\nfields:\n  b: {}\n", {}, {}), std::nullopt);
  // Emptying the fields cannot be shown by an empty block; the whole file is written.
  Saved saved = save_fields("id: p\nfields:\n  a: {type: text}\n", FieldsMap{});
  EXPECT_EQ(saved.log, "[vorin] vorin.yaml: fields not editable in place, rewriting the file\n");
  // A bare `fields:` reads as no fields at all, which differs from the empty map expected here, so
  // the braces have to be written.
  EXPECT_NE(saved.text.find("fields: {}\n"), std::string::npos);
}

}  // namespace
}  // namespace vorin
