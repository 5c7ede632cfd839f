/*
 * Feeds hand-written JSON events straight to the parsers of the AI dialects, with no stream or
 * line splitting in between, and checks how a filled state becomes an answer or an error. A parser
 * adds what it reads from one event to an AnswerState that lives across events, and finish_answer
 * later judges that state together with the provider. The last test fills a state to its size cap
 * and follows the overflow into the final error.
 */
#include "core/ai/answer_parsers.hpp"

#include <gtest/gtest.h>

namespace vorin {
namespace {

using P = AiProviderId;
using F = AiFailure;
using json = nlohmann::json;

// Runs one parser over the events in order on a single state, so a later event meets what an
// earlier one left behind. A refused event is reported with its text but does not end the loop.
// Use it only where every event should be accepted; the checks for errors call the parser
// directly.
AnswerState parsed(AiParse (*parser)(AnswerState&, const json&), std::initializer_list<const char*> events) {
  AnswerState state;
  for (const char* event : events) {
    const AiParse outcome = parser(state, json::parse(event));
    EXPECT_TRUE(outcome.ok()) << event;
  }
  return state;
}

TEST(AnswerParsers, DialectEdges) {
  // Chat: only a usage object counts, appends nothing; parts of other types are skipped.
  const AnswerState usage = parsed(parse_chat_event, {R"({"choices":[],"usage":{"prompt_tokens":4,"completion_tokens":2}})"});
  EXPECT_EQ(usage.text, "");
  EXPECT_EQ(usage.input_tokens, 4u);
  EXPECT_EQ(usage.output_tokens, 2u);
  const AnswerState parts = parsed(
      parse_chat_event, {R"({"choices":[{"delta":{"content":[{"type":"text","text":"a"},{"type":"x","text":"b"}]}}]})",
                         R"({"choices":[{"delta":{"content":12}}]})"});
  // "a" comes from the one part of type "text", and the number 12 of the second event is appended
  // as its digits.
  EXPECT_EQ(parts.text, "a12");
  // Chat: a known finish reason is kept, a later one does not change "length".
  const AnswerState cut = parsed(parse_chat_event, {R"({"choices":[{"finish_reason":"length"}]})",
                                                    R"({"choices":[{"finish_reason":"stop"}]})"});
  // The flag is optional, so the comparison with true also fails when no finish reason was noted
  // at all.
  EXPECT_EQ(cut.truncated, true);
  AnswerState filtered;
  EXPECT_EQ(parse_chat_event(filtered, json::parse(R"({"choices":[{"finish_reason":"content_filter"}]})")).error(),
            ai_error(F::bad_response, "stopped by the server (content_filter)"));
  // Anthropic: a message_delta without usage leaves the output count of message_start.
  const AnswerState kept = parsed(parse_anthropic_event,
                                  {R"({"type":"message_start","message":{"usage":{"input_tokens":3,"output_tokens":9}}})",
                                   R"({"type":"message_delta","delta":{"stop_reason":"max_tokens"}})"});
  EXPECT_EQ(kept.output_tokens, 9u);
  EXPECT_EQ(kept.truncated, true);
  // Responses: an incomplete answer for another reason fails with that reason.
  AnswerState incomplete;
  EXPECT_EQ(parse_responses_event(
                incomplete,
                json::parse(R"({"type":"response.incomplete","response":{"incomplete_details":{"reason":"content_filter"}}})"))
                .error(),
            ai_error(F::bad_response, "content_filter"));
  AnswerState failed;
  EXPECT_EQ(parse_responses_event(failed, json::parse(R"({"type":"response.failed","response":{"error":{"code":"server_error"}}})"))
                .error(),
            ai_error(F::unavailable, "server_error"));
  // Gemini: an error member, even null, fails.
  AnswerState gemini;
  EXPECT_EQ(parse_gemini_chunk(gemini, json::parse(R"({"error":null})")).error(), ai_error(F::unavailable));
  // Ollama: a model not found.
  AnswerState ollama;
  // The words are matched without regard to case, and the model's name does not reach the detail.
  EXPECT_EQ(parse_ollama_line(ollama, json::parse(R"({"error":"model 'x' Not Found"})")).error(),
            ai_error(F::model_not_found, "model not found"));
  // Counts: negative or fractional are 0, above 32 bits the largest.
  const json counts = json::parse(R"({"a":-1,"b":1.5,"c":99999999999,"d":"7","e":7})");
  EXPECT_EQ(json_u32_at(counts, {"a"}), 0u);
  EXPECT_EQ(json_u32_at(counts, {"b"}), 0u);
  EXPECT_EQ(json_u32_at(counts, {"c"}), 4294967295u);
  // A count written as a string is not converted, even when it holds only digits.
  EXPECT_EQ(json_u32_at(counts, {"d"}), 0u);
  EXPECT_EQ(json_u32_at(counts, {"e"}), 7u);
}

TEST(AnswerParsers, FinishAnswer) {
  struct Case {
    const char* name;
    P provider;
    AnswerState state;
    AiResult<AiAnswer> expected;
  };
  // The states share 5 output tokens and a set done flag, which is why the expected answers read
  // {text, 0, 5, 0}.
  const auto state = [](std::string text, std::optional<bool> truncated = std::nullopt, bool reasoning = false) {
    AnswerState made;
    made.text = std::move(text);
    made.output_tokens = 5;
    made.truncated = truncated;
    made.reasoning_seen = reasoning;
    made.done = true;
    return made;
  };
  // The text alone would make a good answer, so this case shows that the flag outweighs it.
  AnswerState too_big = state("abc");
  too_big.too_large = true;
  // What is left once thoughts and outer white space are removed decides the result. With the cap
  // reached, "half" was an answer in progress, while blanks or an unclosed think block count as
  // thinking. Without the cap, an empty rest is an error only if reasoning was seen, by the flag
  // or by a block; otherwise it is a valid empty answer.
  const std::vector<Case> cases = {
      {"an answer", P::anthropic, state("Hi"), AiAnswer{"Hi", 0, 5, 0}},
      {"too large", P::anthropic, too_big, ai_error(F::bad_response, "the answer is too large")},
      {"the cap while thinking", P::openai, state("  ", true), ai_error(F::out_of_room, "the cap was reached while thinking")},
      {"the cap while answering", P::openai, state("half", true),
       ai_error(F::out_of_room, "the cap was reached while answering")},
      {"the cap inside a think block", P::ollama, state("<think>long", true),
       ai_error(F::out_of_room, "the cap was reached while thinking")},
      {"only reasoning", P::gemini, state("", false, true), ai_error(F::out_of_room, "only reasoning, no answer")},
      {"only a think block", P::anthropic, state("\n <think>a</think>  "),
       ai_error(F::out_of_room, "only reasoning, no answer")},
      {"white space only, no reasoning", P::anthropic, state(" \n "), AiAnswer{"", 0, 5, 0}},
      {"a think block is taken out", P::custom, state("<think>a</think>B"), AiAnswer{"B", 0, 5, 0}},
      {"lenient: before a lone closing tag", P::ollama, state("plan</think>Done"), AiAnswer{"Done", 0, 5, 0}},
  };
  for (const Case& item : cases) {
    const auto got = finish_answer(item.state, item.provider);
    // This must stop the test on a mismatch, since the next lines read either the value or the
    // error of both results.
    ASSERT_EQ(got.ok(), item.expected.ok()) << item.name;
    if (got.ok()) EXPECT_EQ(*got, *item.expected) << item.name;
    else EXPECT_EQ(got.error(), item.expected.error()) << item.name;
  }
}

TEST(AnswerParsers, TheAnswerCapKeepsExactlyFourMebibytes) {
  AnswerState state;
  // A quarter is 1048576 bytes, so four of them land exactly on 4194304, which is still allowed.
  const std::string quarter(ai_answer_cap / 4, 'a');
  for (int i = 0; i < 4; ++i) append_answer_text(state, quarter);
  EXPECT_EQ(state.text.size(), 4194304u);
  EXPECT_FALSE(state.too_large);
  // One byte over the cap is not stored; it only sets the flag, and the flag makes finish_answer
  // fail although the kept text is whole.
  append_answer_text(state, "b");
  EXPECT_EQ(state.text.size(), 4194304u);
  EXPECT_TRUE(state.too_large);
  EXPECT_EQ(finish_answer(state, P::anthropic).error(), ai_error(F::bad_response, "the answer is too large"));
}

}  // namespace
}  // namespace vorin
