/*
 * Pins the JSON text of each kind of task result and the mapping between thinking choices and
 * levels. Results are written and compared as whole strings, while the thinking choice is also
 * read back from JSON, including a value that must be refused.
 */
#include "core/ai/ai_result_records.hpp"

#include <gtest/gtest.h>

#include "core/ai/ai_think.hpp"
#include "platform/json/json_io.hpp"

namespace vorin {
namespace {

TEST(AiResultRecords, WrittenForms) {
  struct Case {
    const char* what;
    AiTaskResult result;
    const char* text;
  };
  // The comparison is textual, so member order is part of the expected form, with kind first. An
  // absent optional is written as null and not left out: a missing quote has null for start and
  // end.
  const std::vector<Case> cases = {
      {"synopsis", AiSynopsisResult{{{"s1", "A quiet dawn.", std::nullopt, "ab12"}}},
       R"({"kind":"synopsis","items":[{"id":"s1","text":"A quiet dawn.","current":null,"base_hash":"ab12"}]})"},
      {"notes",
       AiNotesResult{{{"s1", "ab12", {AiNote{"the sea", "Calm.", std::nullopt}, AiNote{std::nullopt, "End.", 40}}}}},
       R"({"kind":"notes","docs":[{"doc":"s1","base_hash":"ab12","items":[{"kind":"note","anchor":"the sea","text":"Calm.","at":null},{"kind":"note","anchor":null,"text":"End.","at":40}]}]})"},
      {"edits", AiEditsResult{"s1", "ab12", {AiEdit{"grey", "gray", "spelling"}}},
       R"({"kind":"edits","doc":"s1","base_hash":"ab12","items":[{"kind":"edit","old":"grey","new":"gray","why":"spelling"}]})"},
      {"answer with a found and a missing quote",
       AiAnswerResult{"Yes [1][2].", {{"s1", 4, 9, "boats", true}, {"s2", std::nullopt, std::nullopt, "gulls", false}}},
       R"({"kind":"answer","text":"Yes [1][2].","cites":[{"doc":"s1","start":4,"end":9,"quote":"boats","found":true},{"doc":"s2","start":null,"end":null,"quote":"gulls","found":false}]})"},
      {"codex", AiCodexResult{{{"Mara", CodexKind::Character, "c1"}, {"Port", CodexKind::Place, std::nullopt}}},
       R"({"kind":"codex","ideas":[{"name":"Mara","kind":"character","of":"c1"},{"name":"Port","kind":"place","of":null}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(to_json_string(c.result), c.text);
  }
}

TEST(AiResultRecords, ThinkChoice) {
  // No choice at all is level 0, below low, so the levels run from 0 to 3.
  EXPECT_EQ(reasoning_level_of(std::nullopt), 0);
  EXPECT_EQ(reasoning_level_of(AiThink::low), 1);
  EXPECT_EQ(reasoning_level_of(AiThink::high), 3);
  const auto medium = read_json_text<AiThink>(R"("medium")");
  ASSERT_TRUE(medium);
  EXPECT_EQ(*medium, AiThink::medium);
  const auto unknown = read_json_text<AiThink>(R"("max")");
  // Must hold before error() is read, since a successful result has no error.
  ASSERT_FALSE(unknown);
  EXPECT_NE(unknown.error().message.find("`low`, `medium`, `high`"), std::string::npos) << unknown.error().message;
}

}  // namespace
}  // namespace vorin
