/*
 * Compares a quick reader for streamed text deltas with the full JSON event parser. The quick
 * reader either returns the decoded text or nothing, and nothing means that the caller has to use
 * the full parser. Where it does return text, the same data goes through the full parser, and both
 * texts must be equal.
 */
#include "core/ai/messages_text_delta.hpp"

#include <gtest/gtest.h>

#include "core/ai/answer_parsers.hpp"

namespace vorin {
namespace {

// The quick reading takes only what the full reading reads the same way.
TEST(MessagesTextDelta, AgreesWithTheFullReadingOrLeavesItToIt) {
  struct Case {
    std::string data;
    std::optional<std::string> quick;
  };
  const std::vector<Case> cases = {
      {R"({"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":"Hello"}})", "Hello"},
      {R"({"type":"content_block_delta","index":12,"delta":{"type":"text_delta","text":"a\"b\\c\/d\n\t\r\b\f"}})",
       "a\"b\\c/d\n\t\r\b\f"},
      {R"({"type":"content_block_delta","index":1,"delta":{"type":"text_delta","text":""}})", ""},
      {"{\"type\":\"content_block_delta\",\"index\":1,\"delta\":{\"type\":\"text_delta\",\"text\":\"w\xC3\xB6rld\"}}",
       "w\xC3\xB6rld"},
      // Left to the full reading:
      {R"({"type":"content_block_delta","index":1,"delta":{"type":"text_delta","text":"\u00e9"}})", std::nullopt},
      {R"({"type":"content_block_delta","index":1,"delta":{"type":"text_delta","text":"\ud800"}})", std::nullopt},
      {"{\"type\":\"content_block_delta\",\"index\":1,\"delta\":{\"type\":\"text_delta\",\"text\":\"a\tb\"}}",
       std::nullopt},
      {R"({"type":"content_block_delta","index":01,"delta":{"type":"text_delta","text":"x"}})", std::nullopt},
      {R"({"type":"content_block_delta","index":1,"delta":{"type":"text_delta","text":"x"}} )", std::nullopt},
      {R"({"type":"content_block_delta","index":1,"delta":{"type":"text_delta","text":"x","more":1}})", std::nullopt},
      {R"({"type":"content_block_delta","index":1,"delta":{"type":"text_delta","text":"x"}})" "}", std::nullopt},
      {R"({"type":"content_block_delta","index":1,"delta":{"type":"text_delta","text":"x)", std::nullopt},
      {R"({"type":"content_block_delta","index":1,"delta":{"type":"text_delta","text":"x\q"}})", std::nullopt},
      {R"({"type": "content_block_delta","index":1,"delta":{"type":"text_delta","text":"x"}})", std::nullopt},
      {R"({"type":"content_block_delta","index":1,"delta":{"type":"thinking_delta","thinking":"x"}})", std::nullopt},
      {R"({"type":"content_block_delta","index":-1,"delta":{"type":"text_delta","text":"x"}})", std::nullopt},
  };
  for (const Case& item : cases) {
    // An empty text is a real answer and differs from an unset one, so the case with "text":""
    // must come back as an empty string.
    const auto quick = messages_text_delta(item.data);
    EXPECT_EQ(quick, item.quick) << item.data;
    // Declined cases stop here, because some of them are not valid JSON and json::parse would
    // throw on them.
    if (!quick) continue;
    // A new state per case, so that its text holds this one delta and nothing from earlier cases.
    AnswerState state;
    ASSERT_TRUE(parse_anthropic_event(state, nlohmann::json::parse(item.data)).ok()) << item.data;
    EXPECT_EQ(state.text, *quick) << item.data;
  }
}

}  // namespace
}  // namespace vorin
