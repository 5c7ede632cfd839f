/*
 * Checks how a provider's refusal becomes one of the program's own failure kinds. The provider,
 * the HTTP status and the body go into classify_ai_error, which gives the kind and a short detail
 * text; errors arriving inside a stream have no status and are judged by their body alone. Two
 * further rules build on this: how long to wait before a retry, and which failures end a whole
 * job.
 */
#include "core/ai/ai_error_classes.hpp"

#include <gtest/gtest.h>

#include <set>

namespace vorin {
namespace {

using P = AiProviderId;
using F = AiFailure;

TEST(AiErrorClasses, ClassifyRefusals) {
  struct Case {
    const char* name;
    P provider;
    std::uint16_t status;
    std::string body;
    F failure;
    std::string detail;
  };
  // The page is not JSON and so offers neither code nor message; with a custom endpoint it points
  // to a wrong address, not to a missing model.
  const std::string html = "<html><body>Not Found</body></html>";
  // A known code decides before the message, and the message before the status. So
  // insufficient_quota makes a 429 a usage_limit, while invalid_request_error decides nothing and
  // leaves "prompt is too long" to give context_too_long. Some provider rules come earlier still:
  // a custom endpoint's 302 is endpoint_not_found although its code names a rate limit. The detail
  // holds the status and the code, never the provider's message, and a code that is too long or
  // has a space in it is passed over.
  const std::vector<Case> cases = {
      {"an empty 401", P::anthropic, 401, "", F::auth_failed, "HTTP 401"},
      {"a code without class, a message with one", P::anthropic, 400,
       R"({"type":"error","error":{"type":"invalid_request_error","message":"prompt is too long: 250000 tokens"}})",
       F::context_too_long, "HTTP 400 invalid_request_error"},
      {"the code wins over the status", P::openai, 429,
       R"({"error":{"code":"insufficient_quota","message":"You exceeded your quota"}})", F::usage_limit,
       "HTTP 429 insufficient_quota"},
      {"a type when the code is null", P::openai, 400,
       R"({"error":{"code":null,"type":"invalid_request_error","param":"reasoning.effort"}})", F::unsupported,
       "HTTP 400 invalid_request_error"},
      {"Gemini's status word", P::gemini, 429, R"({"error":{"code":429,"status":"RESOURCE_EXHAUSTED"}})",
       F::rate_limited, "HTTP 429 RESOURCE_EXHAUSTED"},
      {"Gemini's key message", P::gemini, 400,
       R"({"error":{"code":400,"message":"API key not valid. Please pass a valid API key.","status":"INVALID_ARGUMENT"}})",
       F::auth_failed, "HTTP 400 INVALID_ARGUMENT"},
      {"an account code prefix", P::chatgpt, 403, R"({"error":{"code":"chatpass_v2_expired"}})", F::auth_failed,
       "HTTP 403 chatpass_v2_expired"},
      {"the prefix is case-sensitive", P::chatgpt, 400, R"({"error":{"code":"CHATPASS_V2_expired"}})",
       F::unsupported, "HTTP 400 CHATPASS_V2_expired"},
      {"OpenRouter: no endpoint matching the data policy", P::openrouter, 404,
       R"({"error":{"message":"No endpoints found matching your data policy"}})", F::no_route, "HTTP 404"},
      {"OpenRouter: no endpoint for the model", P::openrouter, 404,
       R"({"error":{"message":"No endpoints found for foo/bar."}})", F::model_not_found, "HTTP 404"},
      {"OpenRouter: the provider rule skips the message rules", P::openrouter, 400,
       R"({"error":{"message":"No allowed providers; context length"}})", F::no_route, "HTTP 400"},
      {"a custom endpoint's redirect", P::custom, 302, R"({"error":{"code":"rate_limit_exceeded"}})",
       F::endpoint_not_found, "HTTP 302 rate_limit_exceeded"},
      {"a custom 404 naming the model", P::custom, 404, R"({"error":"model 'x' not found, try pulling it first"})",
       F::model_not_found, "HTTP 404"},
      {"a custom 404 of an HTML page", P::custom, 404, html, F::endpoint_not_found, "HTTP 404"},
      {"a custom 405 saying the model does not exist", P::custom, 405,
       R"({"message":"The model does not exist"})", F::model_not_found, "HTTP 405"},
      {"Ollama's not found", P::ollama, 400, R"({"error":"model \"llama9\" not found"})", F::model_not_found,
       "HTTP 400"},
      {"not found is Ollama's only", P::anthropic, 400, R"({"error":{"message":"thing not found"}})", F::unsupported,
       "HTTP 400"},
      {"a message by its detail member", P::openai, 400, R"({"detail":"Maximum context exceeded"})",
       F::context_too_long, "HTTP 400"},
      {"upper-case messages are lower-cased in full", P::openai, 400,
       R"({"error":{"message":"CONTEXT LENGTH \u00c9"}})", F::context_too_long, "HTTP 400"},
      {"a code of 65 characters is none", P::openai, 503, R"({"error":{"code":")" + std::string(65, 'a') + R"("}})",
       F::unavailable, "HTTP 503"},
      {"a code of 64 characters is one", P::openai, 503, R"({"error":{"code":")" + std::string(64, 'a') + R"("}})",
       F::unavailable, "HTTP 503 " + std::string(64, 'a')},
      {"a code with a space is none, the type is next", P::openai, 400,
       R"({"error":{"code":"bad code","type":"rate_limit_error"}})", F::rate_limited, "HTTP 400 rate_limit_error"},
      {"the code error is skipped", P::anthropic, 529, R"({"type":"error","error":{"type":"overloaded_error"}})",
       F::unavailable, "HTTP 529 overloaded_error"},
      {"a top-level type error is skipped too", P::anthropic, 418, R"({"type":"error"})", F::unsupported, "HTTP 418"},
      {"a body that is not UTF-8", P::openai, 402, "\xff\xfe", F::usage_limit, "HTTP 402"},
      {"408", P::openai, 408, "", F::timeout, "HTTP 408"},
      {"413", P::openai, 413, "", F::context_too_long, "HTTP 413"},
      {"599", P::openai, 599, "", F::unavailable, "HTTP 599"},
      {"404", P::gemini, 404, "", F::model_not_found, "HTTP 404"},
      {"deadline", P::gemini, 504, R"({"error":{"status":"DEADLINE_EXCEEDED"}})", F::timeout,
       "HTTP 504 DEADLINE_EXCEEDED"},
  };
  for (const Case& item : cases) {
    // Both checks are EXPECT with the row's name, so one wrong row does not hide the results of
    // those after it.
    const AiError got = classify_ai_error(item.provider, item.status, item.body);
    EXPECT_EQ(got.failure, item.failure) << item.name;
    EXPECT_EQ(got.detail, item.detail) << item.name;
  }
}

TEST(AiErrorClasses, ErrorEventsInsideAStream) {
  // Takes the event as text and parses it, as error_event_failure expects JSON that has already
  // been read.
  const auto event = [](const char* text) { return error_event_failure(nlohmann::json::parse(text)); };
  // There is no HTTP status inside a stream, so the detail is the code alone, without the "HTTP
  // 400" part that refusals have.
  EXPECT_EQ(event(R"({"type":"error","error":{"type":"overloaded_error","message":"busy"}})"),
            ai_error(F::unavailable, "overloaded_error"));
  EXPECT_EQ(event(R"({"error":{"code":"context_length_exceeded"}})"), ai_error(F::context_too_long, "context_length_exceeded"));
  // With no code and a message that matches no rule, the failure is unavailable and the detail
  // stays empty.
  EXPECT_EQ(event(R"({"error":{"message":"no code at all"}})"), ai_error(F::unavailable));
  // The code is also found at the top level, without an error object around it.
  EXPECT_EQ(event(R"({"code":"rate_limit_exceeded"})"), ai_error(F::rate_limited, "rate_limit_exceeded"));
}

TEST(AiErrorClasses, RetryAfterSeconds) {
  struct Case {
    std::uint16_t status;
    std::optional<std::string> header;
    std::string body;
    std::optional<std::uint64_t> seconds;
  };
  // Only whole seconds count, with spaces around them or a plus in front allowed; a date, a
  // fraction or a negative number gives no value. 18446744073709551615 is the largest 64-bit
  // number and still passes, while the twenty nines are too large and give nothing instead of
  // wrapping. A 500 has its header read only when the body names overloaded_error, and a body with
  // a broken byte does not count as naming it.
  const std::vector<Case> cases = {
      {429, "3", "", 3},
      {429, " +7 ", "", 7},
      {503, "20", "", 20},
      {529, "21", "", 21},
      {429, "7.5", "", std::nullopt},
      {429, "Wed, 21 Oct 2026 07:28:00 GMT", "", std::nullopt},
      {429, "", "", std::nullopt},
      {429, "+", "", std::nullopt},
      {429, "-", "", std::nullopt},
      {429, "-3", "", std::nullopt},
      {429, "99999999999999999999", "", std::nullopt},
      {429, "18446744073709551615", "", 18446744073709551615ull},
      {429, std::nullopt, "", std::nullopt},
      {500, "120", "", std::nullopt},
      {500, "120", R"({"error":{"type":"overloaded_error"}})", 120},
      {500, "120", "overloaded_error\xff", std::nullopt},
      {400, std::nullopt, "overloaded_error", std::nullopt},
  };
  // The same status stands in many rows, so the header is printed next to it to tell which one
  // failed.
  for (const Case& item : cases) {
    EXPECT_EQ(retry_after_seconds(item.status, item.header, item.body), item.seconds)
        << item.status << " " << item.header.value_or("(none)");
  }
}

TEST(AiErrorClasses, TroubleNoLaterRequestWouldEscapeStopsTheJob) {
  // These are the failures that the next request would meet again, such as a missing key or a
  // used-up quota. Those that may pass, such as rate_limited or timeout, must not be in the set.
  const std::set<F> stopping = {F::no_credentials, F::auth_failed,       F::signin_expired, F::plan_usage_disabled,
                                F::not_eligible,   F::usage_limit,       F::out_of_room,    F::no_route,
                                F::consent_required, F::not_available_yet, F::endpoint_not_found};
  // The loop compares every value up to endpoint_not_found with the set, so a failure missing from
  // the set must not stop the job either. It relies on the values running from 0 without gaps and
  // on endpoint_not_found being the last; a failure added after it would not be checked.
  for (int code = 0; code <= static_cast<int>(F::endpoint_not_found); ++code) {
    const auto failure = static_cast<F>(code);
    EXPECT_EQ(ai_failure_stops(failure), stopping.contains(failure)) << json_enum_text(failure);
  }
}

}  // namespace
}  // namespace vorin
