/*
 * Runs whole calls against a scripted HTTP server on loopback and checks both the answers and the
 * requests that were sent. A test queues responses in the order the requests should use them,
 * makes a call, and then reads the recorded requests by index. Streaming, stepping down after a
 * refusal, waiting for a retry and cancelling are all exercised this way. Server, transport,
 * ladder memory and cancel flag are new for each test but shared by the calls within it, so the
 * order of calls matters: an earlier one can change how a later one starts.
 */
#include "core/ai/call_with_retries.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "support/ai_transcripts.hpp"
#include "support/ai_test_limits.hpp"
#include "support/scripted_http_server.hpp"

namespace vorin {
namespace {

using namespace std::chrono_literals;
using test::ScriptedHttpServer;
using test::ScriptedResponse;
using P = AiProviderId;
using F = AiFailure;
using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// A live stream has no length known beforehand, so the announced length is switched off; the
// client must find the end by the events or by the close.
ScriptedResponse stream_of(std::string body, std::string type = "text/event-stream") {
  ScriptedResponse response = ScriptedResponse::ok(std::move(body), std::move(type));
  response.announce_length = false;
  return response;
}

// The assignment replaces whatever headers the response was made with, so the content type has to
// be added after it. The body goes out in one piece without delay.
ScriptedResponse refusal(int status, std::string body, std::vector<std::pair<std::string, std::string>> headers = {}) {
  ScriptedResponse response = ScriptedResponse::with_status(status);
  response.headers = std::move(headers);
  response.headers.emplace_back("Content-Type", "application/json");
  response.body = {{0ms, std::move(body)}};
  return response;
}

// The shortest Anthropic stream that succeeds: one piece of text and the end mark. Without
// message_stop the call would fail as ended early.
const std::string anthropic_answer =
    "data: {\"type\":\"content_block_delta\",\"delta\":{\"type\":\"text_delta\",\"text\":\"ok\"}}\n\n"
    "data: {\"type\":\"message_stop\"}\n\n";
// The same for the Responses dialect, where response.completed is the end mark and also brings the
// usage.
const std::string responses_answer =
    "data: {\"type\":\"response.output_text.delta\",\"delta\":\"ok\"}\n\n"
    "data: {\"type\":\"response.completed\",\"response\":{\"usage\":{\"output_tokens\":1}}}\n\n";

// Fake providers on one loopback server: every cloud origin, the Ollama
// endpoint and the custom endpoint point at it.
class CallWithRetries : public ::testing::Test {
 protected:
  CallWithRetries() : http(MUST(ai_http_new(origins(), test::ai_test_limits(), true))) {}

  // Called while the fixture is still being constructed, so it may use only the server, the one
  // member that exists by then.
  AiProviderOrigins origins() const {
    const std::string base = server.url("");
    return {base, base, base, base, base, base};
  }

  // Builds a context in which every address leads to the scripted server. It keeps pointers to the
  // fixture's transport and ladder memory, so it must not outlive the test. Tests change single
  // fields of the result before calling.
  AiCallContext context(P provider, std::optional<AiEndpointFormat> format = std::nullopt) {
    AiCallContext made;
    made.target.provider = provider;
    made.target.origins = origins();
    made.target.context_window = 200000;
    made.target.ollama_context = 32768;
    made.target.ollama_endpoint = server.url("");
    // Only the custom provider gets an endpoint of its own, in the chat format unless the test
    // asks for another.
    if (provider == P::custom) {
      const auto chosen = format.value_or(AiEndpointFormat::openai_chat);
      made.target.endpoint = AiCustomEndpoint{"e1", endpoint_url(chosen, server.url("")), chosen, true};
    }
    made.transport = &http;
    // The credential is fetched through a callback, which lets a test put in one that fails.
    made.credential = [] { return AiResult<std::string>(std::string("sk-test")); };
    made.ladder_memory = &memory;
    return made;
  }

  // System text and task are fixed, so two calls for the same model and think level ask for the
  // same thing.
  static AiPrompt prompt(std::string model = "m1", std::uint8_t think = 2) {
    return AiPrompt{std::move(model), "system", "task", std::nullopt, 1000, think};
  }

  // Passes the fixture's cancel flag, so another thread can end the call by setting it.
  AiResult<AiAnswer> call(const AiCallContext& made, const AiPrompt& asked = prompt()) {
    return call_with_retries(made, asked, cancel);
  }

  // The index counts all requests of the test, not those of one call. A request that was never
  // sent makes at() throw instead of giving an empty body.
  json request_body(std::size_t index) const { return json::parse(server.requests().at(index).body); }

  // Must stay declared before http: members are constructed in this order, and the transport is
  // built from the server's address.
  ScriptedHttpServer server;
  AiHttp http;
  AiLadderMemory memory;
  std::atomic<bool> cancel{false};
};

TEST_F(CallWithRetries, EachDialectStreamsAnAnswerWithItsCounts) {
  const ReasoningSupport any{ReasoningSupport::State::any, false, {}};
  for (const test::AiTranscript& transcript : test::ai_dialect_transcripts()) {
    // Ollama streams one JSON object per line and not server-sent events, hence the other content
    // type.
    server.enqueue(stream_of(transcript.body, transcript.provider == P::ollama ? "application/x-ndjson"
                                                                              : "text/event-stream"));
    AiCallContext made = context(transcript.provider, transcript.format);
    made.target.reasoning_support = any;
    const auto answer = call(made);
    ASSERT_TRUE(answer.ok()) << transcript.name << ": " << answer.error().detail.value_or("");
    EXPECT_EQ(*answer, (AiAnswer{transcript.text, transcript.input, transcript.output, transcript.cached}))
        << transcript.name;
  }
  // The chat dialect at a custom endpoint too.
  server.enqueue(stream_of(test::ai_dialect_transcripts()[3].body));
  // Entry 3 is the transcript whose request goes to /api/v1/chat/completions; here the same body
  // is read from the custom endpoint.
  EXPECT_EQ(call(context(P::custom))->text, "Yes, sure");

  const auto requests = server.requests();
  // Six transcripts and the custom call, one request each; a hidden retry would raise the number.
  // The targets below follow the order of the transcript table, so reordering that table breaks
  // them.
  ASSERT_EQ(requests.size(), 7u);
  EXPECT_EQ(requests[0].target, "/v1/messages");
  EXPECT_EQ(requests[1].target, "/v1/responses");
  EXPECT_EQ(requests[2].target, "/v1beta/models/m1:streamGenerateContent?alt=sse");
  EXPECT_EQ(requests[3].target, "/api/v1/chat/completions");
  EXPECT_EQ(requests[4].target, "/v1/messages");
  EXPECT_EQ(requests[5].target, "/api/chat");
  EXPECT_EQ(requests[6].target, "/v1/chat/completions");
  EXPECT_EQ(requests[0].header("x-api-key"), "sk-test");
}

TEST_F(CallWithRetries, AStreamWithoutItsEndMark) {
  // The text arrives whole, but message_stop is missing, so the call refuses to pass it off as a
  // complete answer.
  server.enqueue(stream_of("data: {\"type\":\"content_block_delta\",\"delta\":{\"type\":\"text_delta\",\"text\":\"a\"}}\n\n"));
  EXPECT_EQ(call(context(P::anthropic)).error(), ai_error(F::bad_response, "the stream ended early"));
  // OpenRouter and custom endpoints end with a known finish reason.
  const std::string finished = "data: {\"choices\":[{\"delta\":{\"content\":\"a\"},\"finish_reason\":\"stop\"}]}\n\n";
  server.enqueue(stream_of(finished));
  // The body has no "[DONE]"; the finish reason alone is accepted as the end.
  EXPECT_EQ(call(context(P::openrouter))->text, "a");
  server.enqueue(stream_of(finished));
  EXPECT_EQ(call(context(P::custom))->text, "a");
  // The same text with neither a finish reason nor "[DONE]" counts as cut off.
  server.enqueue(stream_of("data: {\"choices\":[{\"delta\":{\"content\":\"a\"}}]}\n\n"));
  EXPECT_EQ(call(context(P::openrouter)).error(), ai_error(F::bad_response, "the stream ended early"));
}

TEST_F(CallWithRetries, DoneEndsTheCallThoughTheConnectionStaysOpen) {
  ScriptedResponse open = stream_of("data: {\"choices\":[{\"delta\":{\"content\":\"fin\"}}]}\n\ndata: [DONE]\n\n");
  open.hold_open = 5s;
  server.enqueue(open);
  const auto begun = Clock::now();
  EXPECT_EQ(call(context(P::openrouter))->text, "fin");
  // The server holds the connection for 5 s, so returning within 2 s shows that the mark ended the
  // call and not the close.
  EXPECT_LT(Clock::now() - begun, 2s);
}

TEST_F(CallWithRetries, ACustomEndpointMayAnswerInOneJsonBody) {
  // The content type carries a charset here and none in the later responses; both must be
  // recognised as one JSON body.
  server.enqueue(ScriptedResponse::ok(
      R"({"choices":[{"message":{"content":"<think>x</think>Whole","reasoning_content":"r"},"finish_reason":"stop"}],)"
      R"("usage":{"prompt_tokens":5,"completion_tokens":2,"prompt_tokens_details":{"cached_tokens":1}}})",
      "application/json; charset=utf-8"));
  // The think block is taken out of the content, and the separate reasoning text does not appear
  // in the answer either.
  EXPECT_EQ(*call(context(P::custom)), (AiAnswer{"Whole", 5, 2, 1}));
  server.enqueue(ScriptedResponse::ok(
      R"({"content":[{"type":"thinking"},{"type":"text","text":"Mess"},{"type":"text","text":"ages"}],)"
      R"("stop_reason":"end_turn","usage":{"input_tokens":3,"cache_read_input_tokens":4,"output_tokens":6}})",
      "application/json"));
  // The input count is 7 because the 4 tokens read from the cache are reported apart from the 3
  // others and are added to them. The thinking part is skipped and the two text parts are joined
  // without a gap.
  EXPECT_EQ(*call(context(P::custom, AiEndpointFormat::anthropic_messages)), (AiAnswer{"Messages", 7, 6, 4}));
  server.enqueue(ScriptedResponse::ok(R"({"choices":[{"message":{"content":"cut"},"finish_reason":"length"}]})",
                                      "application/json"));
  EXPECT_EQ(call(context(P::custom)).error(), ai_error(F::out_of_room, "the cap was reached while answering"));
  // An error member inside a successful response still fails the call. Its code decides the kind
  // of failure, and the detail has no HTTP status in front, unlike that of a refused request.
  server.enqueue(ScriptedResponse::ok(R"({"error":{"code":"rate_limit_exceeded"}})", "application/json"));
  EXPECT_EQ(call(context(P::custom)).error(), ai_error(F::rate_limited, "rate_limit_exceeded"));
  server.enqueue(ScriptedResponse::ok("not json", "application/json"));
  EXPECT_EQ(call(context(P::custom)).error(), ai_error(F::bad_response, "not JSON"));
}

TEST_F(CallWithRetries, CredentialsComeFirst) {
  AiCallContext no_endpoint = context(P::custom);
  no_endpoint.target.endpoint.reset();
  EXPECT_EQ(call(no_endpoint).error(), ai_error(F::no_credentials));
  AiCallContext refused = context(P::anthropic);
  refused.credential = [] { return AiResult<std::string>(ai_error(F::signin_expired, "again")); };
  EXPECT_EQ(call(refused).error(), ai_error(F::signin_expired, "again"));
  // Now both the endpoint and the credential are missing. The credential's error comes back, so it
  // is asked for before the endpoint is looked at.
  no_endpoint.credential = refused.credential;
  EXPECT_EQ(call(no_endpoint).error(), ai_error(F::signin_expired, "again"));
  // None of the three calls got as far as sending a request.
  EXPECT_EQ(server.request_count(), 0u);
}

// The refused reasoning parameter is dropped, and what worked is remembered
// for the model at its provider: another provider's model of the same id and
// the same base address still starts with its parameter.
TEST_F(CallWithRetries, ARefusedReasoningFieldIsDroppedAndRemembered) {
  server.enqueue(refusal(400, R"({"error":{"type":"invalid_request_error","param":"reasoning.effort",)"
                              R"("code":"unsupported_value","message":"not supported with this model"}})"));
  server.enqueue(stream_of(responses_answer));
  EXPECT_EQ(call(context(P::openai))->text, "ok");
  // One call made both requests: the first was refused over the field, the second went out without
  // it.
  EXPECT_TRUE(request_body(0).contains("reasoning"));
  EXPECT_FALSE(request_body(1).contains("reasoning"));

  server.enqueue(stream_of(responses_answer));
  EXPECT_EQ(call(context(P::openai))->text, "ok");
  // Only one response was queued for this call, and its first request already lacks the field, so
  // the refusal is not gone through again.
  EXPECT_FALSE(request_body(2).contains("reasoning"));

  server.enqueue(stream_of("data: {\"choices\":[{\"delta\":{\"content\":\"r\"}}]}\n\ndata: [DONE]\n\n"));
  EXPECT_EQ(call(context(P::openrouter))->text, "r");
  // Model id and address are the same as before, so only the provider can keep the two memories
  // apart.
  EXPECT_TRUE(request_body(3).contains("reasoning"));

  // Another model of the same provider starts from the top too.
  server.enqueue(stream_of(responses_answer));
  EXPECT_EQ(call(context(P::openai), prompt("m2"))->text, "ok");
  EXPECT_TRUE(request_body(4).contains("reasoning"));

  // After forgetting, the next call for the first model carries the field again, as if nothing had
  // been refused.
  forget_ladder_memory(memory, P::openai);
  server.enqueue(stream_of(responses_answer));
  EXPECT_EQ(call(context(P::openai))->text, "ok");
  EXPECT_TRUE(request_body(5).contains("reasoning"));
}

TEST_F(CallWithRetries, StepsDownAsEachRefusalSays) {
  const ReasoningSupport any{ReasoningSupport::State::any, false, {}};
  struct Case {
    const char* name;
    P provider;
    ScriptedResponse refused;
    bool field_after;   // the second request still carries the reasoning parameter
    bool room_after;    // and the allowance
  };
  // The first two refusals share status and error type, so the message has to decide what is
  // dropped. In the OpenAI case the named parameter decides, and in the OpenRouter case the
  // message does, although the status is 404.
  const std::vector<Case> cases = {
      {"a prompt too long on a rung with room drops the room", P::anthropic,
       refusal(400, R"({"type":"error","error":{"type":"invalid_request_error","message":"prompt is too long"}})"),
       true, false},
      {"an unsupported parameter drops the field", P::anthropic,
       refusal(400, R"({"type":"error","error":{"type":"invalid_request_error","message":"effort: bad"}})"), false,
       true},
      {"OpenAI's max_output refusal drops the room", P::openai,
       refusal(400, R"({"error":{"param":"max_output_tokens","message":"too big"}})"), true, false},
      {"OpenRouter's requested parameters drop the field", P::openrouter,
       refusal(404, R"({"error":{"message":"No endpoints found that support the requested parameters"}})"), false,
       true},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.name);
    // The server keeps its requests across the cases, so the two of this case are found relative
    // to this count.
    const std::size_t first = server.request_count();
    server.enqueue(item.refused);
    // The second response must be in the provider's own dialect, or the retry would fail for a
    // reason that has nothing to do with the step down.
    server.enqueue(stream_of(item.provider == P::openai ? responses_answer
                             : item.provider == P::openrouter
                                 ? "data: {\"choices\":[{\"delta\":{\"content\":\"ok\"}}]}\n\ndata: [DONE]\n\n"
                                 : anthropic_answer));
    AiCallContext made = context(item.provider);
    made.target.reasoning_support = any;
    // Without a memory, what one case learns cannot change the first request of the next; two of
    // the cases use the same provider and model.
    made.ladder_memory = nullptr;
    ASSERT_EQ(call(made)->text, "ok");
    ASSERT_EQ(server.request_count(), first + 2);
    const json before = request_body(first);
    const json after = request_body(first + 1);
    // The reasoning parameter and the output cap go by different names in each dialect, so the
    // names are chosen before the bodies are compared.
    const char* field = item.provider == P::anthropic ? "output_config" : "reasoning";
    const char* cap = item.provider == P::openai ? "max_output_tokens" : "max_tokens";
    EXPECT_TRUE(before.contains(field)) << before.dump();
    EXPECT_EQ(after.contains(field), item.field_after) << after.dump();
    // Dropping the room shows as a changed cap in the second request; an equal cap means the
    // allowance was kept.
    EXPECT_EQ(after[cap] == before[cap], item.room_after) << before[cap] << " then " << after[cap];
  }
}

TEST_F(CallWithRetries, ARefusalOnTheBareRungReturns) {
  // No reasoning field: the room goes first, then the bare request is refused too.
  const std::string unsupported = R"({"type":"error","error":{"type":"invalid_request_error","message":"no"}})";
  server.enqueue(refusal(400, unsupported));
  server.enqueue(refusal(400, unsupported));
  // This good answer should stay unused. If the call tried a third time it would succeed, and both
  // checks below would fail.
  server.enqueue(stream_of(anthropic_answer));
  AiCallContext made = context(P::anthropic);
  // With no reasoning support there is no field to drop, which leaves only two rungs: with the
  // room and without it.
  made.target.reasoning_support = {ReasoningSupport::State::none, false, {}};
  // The detail is made of the status and the error type; the server's message "no" is left out.
  EXPECT_EQ(call(made).error(), ai_error(F::unsupported, "HTTP 400 invalid_request_error"));
  EXPECT_EQ(server.request_count(), 2u);
}

TEST_F(CallWithRetries, RetryAfterIsWaitedOutOnce) {
  const std::string limited = R"({"error":{"type":"rate_limit_error"}})";
  // Both refusals ask for a wait of 1 s, but only the first is followed; the second ends the call.
  server.enqueue(refusal(429, limited, {{"retry-after", "1"}}));
  server.enqueue(refusal(429, limited, {{"retry-after", "1"}}));
  const auto begun = Clock::now();
  EXPECT_EQ(call(context(P::anthropic)).error(), ai_error(F::rate_limited, "HTTP 429 rate_limit_error"));
  EXPECT_GE(Clock::now() - begun, 1s);
  EXPECT_EQ(server.request_count(), 2u);
  // Equal bodies show that a rate limit repeats the request as it was and does not step down the
  // ladder.
  EXPECT_EQ(server.requests()[0].body, server.requests()[1].body);

  server.enqueue(refusal(429, limited, {{"retry-after", "1"}}));
  server.enqueue(stream_of(anthropic_answer));
  EXPECT_EQ(call(context(P::anthropic))->text, "ok");

  // Above the cap: no wait at all.
  server.enqueue(refusal(429, limited, {{"retry-after", "21"}}));
  EXPECT_EQ(call(context(P::anthropic)).error().failure, F::rate_limited);
  // Two requests from each of the first two calls and one from this call, which did not try again.
  EXPECT_EQ(server.request_count(), 5u);
}

TEST_F(CallWithRetries, ACancelEndsTheRetryWaitAndTheStream) {
  auto cancelled_within_a_poll = [this](const AiCallContext& made) {
    // The flag is still set from the round before and would end the next call at once.
    cancel = false;
    Clock::time_point cancelled_at;
    // The delay of 300 ms gives the call time to reach the wait or the open stream, so that the
    // cancel meets it there.
    std::thread canceller([&] {
      std::this_thread::sleep_for(300ms);
      // Taken before the flag is set, so the measured time covers the whole reaction and cannot
      // come out too short.
      cancelled_at = Clock::now();
      cancel = true;
    });
    const auto outcome = call(made);
    const auto ended = Clock::now();
    // The time of the cancel is written by the other thread; only after the join may it be read
    // here.
    canceller.join();
    EXPECT_EQ(outcome.error(), ai_error(F::cancelled));
    // 80 ms in all is far below the 20 s wait and the 3 s the stream is held open, so neither can
    // have run out by itself.
    EXPECT_LT(ended - cancelled_at, 20ms + 60ms);
  };
  server.enqueue(refusal(429, "{}", {{"retry-after", "20"}}));
  cancelled_within_a_poll(context(P::anthropic));
  // A ping is no end mark, so the call is still waiting for more of the stream when the cancel
  // comes.
  ScriptedResponse open = stream_of("data: {\"type\":\"ping\"}\n\n");
  open.hold_open = 3s;
  server.enqueue(open);
  cancelled_within_a_poll(context(P::anthropic));
}

}  // namespace
}  // namespace vorin
