/*
 * Drives the reading of a streamed answer from body pieces queued in memory, with no server
 * involved. The pieces wait in a channel, stream_answer turns them into lines and parsed events,
 * and the AnswerState it fills can be handed to finish_answer. Much of the code checks that the
 * result does not depend on where the body is cut; the rest fixes when reading stops and which
 * bodies fail.
 */
#include "core/ai/answer_stream.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "core/ai/answer_parsers.hpp"
#include "support/ai_transcripts.hpp"
#include "support/shared_case_table.hpp"

namespace vorin {
namespace {

using P = AiProviderId;
// Passed wherever a cancel flag is required; being const, it cannot be set by one test and disturb
// another.
const std::atomic<bool> not_cancelled{false};

// An exchange whose head was read and whose body arrives in these pieces.
AiHttpPending fed_exchange(const std::vector<std::string>& pieces, bool end = true) {
  // The channel is shared by the receiver that goes out with the pending exchange and the local
  // sender. All pieces are queued before anyone reads, so no second thread is needed.
  auto channel = std::make_shared<AiHttpChannel>();
  AiHttpPending pending;
  pending.events = AiHttpReceiver(channel);
  pending.start = pending.last_event = AiHttpClock::now();
  // Far more time than reading queued pieces takes, so that the expected outcome comes from the
  // body and not from a time limit.
  pending.head_limit = pending.total_limit = pending.idle_limit = std::chrono::seconds(30);
  pending.poll = std::chrono::milliseconds(5);
  pending.status = 200;
  AiHttpSender sender(channel);
  for (const std::string& piece : pieces) sender.send(AiHttpChunk{piece});
  // Without the end message the sender simply goes away on return, which the reader reports as a
  // lost connection.
  if (end) sender.send(AiHttpEnd{});
  return pending;
}

// Keeps the state beside the outcome, so a test can look at what was gathered as well as at
// success or failure.
struct Streamed {
  AiResult<void> outcome;
  AnswerState state;
};

Streamed stream_pieces(P provider, const std::vector<std::string>& pieces,
                       std::optional<AiEndpointFormat> format = std::nullopt) {
  AiHttpPending pending = fed_exchange(pieces);
  Streamed streamed{{}, {}};
  // The context holds only a pointer to the state, so the state has to outlive the call to
  // stream_answer.
  AiStreamContext context{provider, &streamed.state, {}, format};
  streamed.outcome = stream_answer(pending, not_cancelled, context);
  return streamed;
}

// Every event of a server-sent transcript, as the assembly reads its lines.
std::vector<SseEvent> sse_events(std::string_view transcript, const std::vector<std::size_t>& cuts) {
  LineBuffer buffer;
  SseState state;
  std::vector<std::string> lines;
  std::size_t at = 0;
  // The cuts are offsets into the whole transcript and must ascend and stay within it. With {8}
  // the pieces are the bytes 0 to 7 and the rest; with no cuts the transcript is one piece.
  for (std::size_t cut : cuts) {
    split_lines(buffer, transcript.substr(at, cut - at), lines);
    at = cut;
  }
  split_lines(buffer, transcript.substr(at), lines);
  // A last line without a line end is still held in the buffer and would be lost without this.
  flush_lines(buffer, lines);
  // An event is given out at a blank line, so this one closes an event still open at the end.
  // After a transcript that already closed its last event it adds nothing.
  lines.emplace_back();
  std::vector<SseEvent> events;
  for (const std::string& line : lines) {
    if (auto event = sse_line(state, line)) events.push_back(std::move(*event));
  }
  return events;
}

TEST(AnswerStream, SharedSseCasesGiveTheirEventsAtEveryCut) {
  nlohmann::json cases;
  ASSERT_TRUE(test::read_shared_case_table("ai/sse_cases.json", "sse", cases));
  for (const auto& item : cases) {
    const std::string transcript = item["transcript"];
    std::vector<std::pair<std::string, std::optional<std::string>>> expected;
    for (const auto& event : item["events"]) {
      // A null name in the table means the event has none, which is kept apart from an empty name.
      expected.emplace_back(event["data"].get<std::string>(),
                            event["name"].is_null() ? std::nullopt : std::optional(event["name"].get<std::string>()));
    }
    // Both ends are included, so the first or the second piece is empty once each.
    for (std::size_t cut = 0; cut <= transcript.size(); ++cut) {
      std::vector<std::pair<std::string, std::optional<std::string>>> got;
      for (auto& event : sse_events(transcript, {cut})) got.emplace_back(event.data, event.name);
      ASSERT_EQ(got, expected) << item["name"] << " cut at " << cut;
    }
  }
}

TEST(AnswerStream, LineEndsAndTheLastUnclosedEvent) {
  // A "\r\n" split between its two bytes ends one line.
  const auto split_crlf = sse_events("data: a\r\n\r\n", {8});
  ASSERT_EQ(split_crlf.size(), 1u);
  EXPECT_EQ(split_crlf[0].data, "a");
  // Without the closing blank line the event still comes (a lone CR is no line end).
  const auto unclosed = sse_events("data: x\rdata: y", {});
  ASSERT_EQ(unclosed.size(), 1u);
  EXPECT_EQ(unclosed[0].data, "x\rdata: y");
  // Invalid UTF-8 reaches the parsers replaced.
  const auto lossy = sse_events("data: \xff!\n\n", {});
  // The byte 0xFF cannot occur in UTF-8; it becomes U+FFFD, whose encoding is the three bytes EF
  // BF BD.
  ASSERT_EQ(lossy.size(), 1u);
  EXPECT_EQ(lossy[0].data, "\xEF\xBF\xBD!");
}

TEST(AnswerStream, EachDialectGivesOneAnswerWhereverTheBodyIsCut) {
  for (const test::AiTranscript& transcript : test::ai_dialect_transcripts()) {
    // A failed ASSERT leaves only this lambda, so the loop still tries the remaining cuts. That is
    // why each message names the transcript and the cut.
    auto check = [&](const std::vector<std::string>& pieces, const std::string& how) {
      const Streamed streamed = stream_pieces(transcript.provider, pieces, transcript.format);
      ASSERT_TRUE(streamed.outcome.ok()) << transcript.name << " " << how;
      const auto answer = finish_answer(streamed.state, transcript.provider);
      ASSERT_TRUE(answer.ok()) << transcript.name << " " << how << ": " << answer.error().detail.value_or("");
      EXPECT_EQ(*answer, (AiAnswer{transcript.text, transcript.input, transcript.output, transcript.cached}))
          << transcript.name << " " << how;
    };
    const std::string& body = transcript.body;
    for (std::size_t cut = 0; cut <= body.size(); ++cut)
      check({body.substr(0, cut), body.substr(cut)}, "cut at " + std::to_string(cut));
    // Single bytes split every line end and every character of several bytes, which two pieces can
    // do at only one place at a time.
    std::vector<std::string> bytes;
    for (const char c : body) bytes.emplace_back(1, c);
    check(bytes, "byte by byte");
  }
}

TEST(AnswerStream, StopsAtDoneAndReadsGeminiToItsEnd) {
  // After "[DONE]" nothing more is read, not even a broken line.
  const Streamed done = stream_pieces(P::openrouter, {"data: {\"choices\":[{\"delta\":{\"content\":\"a\"}}]}\n\n"
                                                      "data: [DONE]\n\ndata: not json\n\n"});
  EXPECT_TRUE(done.outcome.ok());
  EXPECT_TRUE(done.state.done);
  // A Gemini chunk that finishes does not stop the reading: the later bad line fails it.
  const Streamed gemini = stream_pieces(
      P::gemini, {"data: {\"candidates\":[{\"content\":{\"parts\":[{\"text\":\"a\"}]},\"finishReason\":\"STOP\"}]}\n\n"
                  "data: nope\n\n"});
  ASSERT_FALSE(gemini.outcome.ok());
  EXPECT_EQ(gemini.outcome.error(), ai_error(AiFailure::bad_response, "not JSON"));
  // Anthropic stops at message_stop.
  const Streamed anthropic =
      stream_pieces(P::anthropic, {"data: {\"type\":\"message_stop\"}\n\ndata: nope\n\n"});
  EXPECT_TRUE(anthropic.outcome.ok());
}

TEST(AnswerStream, MalformedAndOversizedBodiesFail) {
  const AiError not_json = ai_error(AiFailure::bad_response, "not JSON");
  const AiError too_large = ai_error(AiFailure::bad_response, "the answer is too large");
  struct Case {
    const char* name;
    P provider;
    std::vector<std::string> pieces;
    AiError expected;
  };
  // Two of these make one unfinished line of 2 MiB, twice what the check at the end of this test
  // still accepts.
  const std::string mib(1024 * 1024, 'x');
  const std::string line_of_half_mib = "data: " + std::string(512 * 1024, 'y') + "\n";
  std::vector<std::string> seventeen_mib;
  // The leading colon makes each line a server-sent comment, so no event reaches the parser. At
  // about half a MiB each line stays below the limit for one line, and 34 of them come to 17 MiB,
  // so only the limit on the whole body can be hit.
  for (int i = 0; i < 34; ++i) seventeen_mib.push_back(": " + line_of_half_mib);
  const std::vector<Case> cases = {
      {"an Ollama line that is not JSON", P::ollama, {"{\"done\":false}\nhello\n"}, not_json},
      {"event data that is not JSON, after good events", P::anthropic,
       {"data: {\"type\":\"ping\"}\n\ndata: {oops\n\n"}, not_json},
      {"2 MiB without a line end", P::anthropic, {mib, mib}, too_large},
      {"more than 16 MiB of body", P::anthropic, seventeen_mib, too_large},
      {"an error event", P::anthropic,
       {"data: {\"type\":\"error\",\"error\":{\"type\":\"overloaded_error\"}}\n\n"},
       ai_error(AiFailure::unavailable, "overloaded_error")},
  };
  for (const Case& item : cases) {
    const Streamed streamed = stream_pieces(item.provider, item.pieces);
    ASSERT_FALSE(streamed.outcome.ok()) << item.name;
    EXPECT_EQ(streamed.outcome.error(), item.expected) << item.name;
  }
  // Exactly 1 MiB unfinished is still allowed.
  EXPECT_TRUE(stream_pieces(P::anthropic, {": " + std::string(1024 * 1024 - 2, 'z')}).outcome.ok());
}

TEST(AnswerStream, ALostConnectionComesThroughAsItIs) {
  // The one event is valid and complete, so the failure can come only from the missing end
  // message.
  AiHttpPending pending = fed_exchange({"data: {\"type\":\"ping\"}\n\n"}, false);
  AnswerState state;
  AiStreamContext context{P::anthropic, &state, {}, std::nullopt};
  const auto outcome = stream_answer(pending, not_cancelled, context);
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.error(), ai_error(AiFailure::network, "connection lost"));
}

}  // namespace
}  // namespace vorin
