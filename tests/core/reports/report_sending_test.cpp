// Sending a report to a loopback service: what the request carries, and how each answer reads.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/reports/report_sending.hpp"
#include "support/scripted_http_server.hpp"

namespace vorin {
namespace {

using nlohmann::json;
using test::ScriptedHttpServer;
using test::ScriptedResponse;

const ReportEndpoint endpoint_of(const ScriptedHttpServer& server) { return {server.url("/v1/report"), "vorin-report-v1-0123abcd"}; }

// Flattens both alternatives of the result into one string, so success with its id and the kinds
// of failure can be compared in the same way.
std::string outcome(const ReportResult& result) {
  if (const auto* sent = std::get_if<ReportSent>(&result)) return "sent " + sent->id;
  // Indexed by the numeric value of the failure, so the words must stay in the enum's order. A
  // value added there needs a word here, or the index runs past the array.
  constexpr const char* kWords[] = {"offline", "rate", "rejected", "unavailable"};
  return std::string("failed ") + kWords[static_cast<int>(std::get<ReportFailed>(result).failure)];
}

TEST(ReportSending, PostsTheBodyWithItsKey) {
  ScriptedHttpServer server;
  server.enqueue(ScriptedResponse::ok(R"({"id":"r-17"})", "application/json"));
  // The story holds quoted text that looks like the start of a screenshot member. It must arrive
  // as story text and not be confused with the real screenshot further on.
  const json body = {{"story", R"(It stopped. "screenshot":{"data":"")"},
                     {"details", {{"os", "linux"}}},
                     {"screenshot", {{"type", "image/png"}, {"data", "QUJD"}}}};
  EXPECT_EQ(outcome(send_bug_report(endpoint_of(server), body)), "sent r-17");
  // Stops the test here if nothing arrived, since the next line reads the first request.
  ASSERT_EQ(server.request_count(), 1u);
  const auto request = server.requests()[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.target, "/v1/report");
  EXPECT_EQ(request.header("content-type"), "application/json");
  EXPECT_EQ(request.header("x-vorin-report-key"), "vorin-report-v1-0123abcd");
  EXPECT_EQ(request.header("user-agent"), "vorin/0.1.0-beta.1 (report)");
  // Compares parsed values, so spacing and member order in the sent text don't matter.
  EXPECT_EQ(json::parse(request.body), body);
}

TEST(ReportSending, EachAnswerReadsAsItsOutcome) {
  struct Case {
    ScriptedResponse response;
    std::string outcome;
  };
  // A success needs JSON with a string id, though an empty string is enough. A numeric id or an
  // HTML page reads as unavailable despite its good status, and a redirect counts as a failure.
  const std::vector<Case> cases = {
      {ScriptedResponse::ok(R"({"id":"a1"})"), "sent a1"},
      {[] {
         // Built in place to pair a readable body with status 201, showing that 200 isn't the only
         // success.
         auto r = ScriptedResponse::ok(R"({"id":""})");
         r.status = 201;
         return r;
       }(), "sent "},
      {ScriptedResponse::ok(R"({"id":42})"), "failed unavailable"},
      {ScriptedResponse::ok("<html>"), "failed unavailable"},
      {ScriptedResponse::redirect(302, "https://elsewhere.test/"), "failed unavailable"},
      {ScriptedResponse::with_status(400), "failed rejected"},
      {ScriptedResponse::with_status(413), "failed rejected"},
      {ScriptedResponse::with_status(415), "failed rejected"},
      {ScriptedResponse::with_status(429), "failed rate"},
      {ScriptedResponse::with_status(503), "failed unavailable"},
  };
  for (const Case& c : cases) {
    // A new server for each row means an answer can't be left over for the next one.
    ScriptedHttpServer server;
    server.enqueue(c.response);
    EXPECT_EQ(outcome(send_bug_report(endpoint_of(server), json::object())), c.outcome) << c.response.status;
  }
}

TEST(ReportSending, NoServiceOrAnAddressNotAllowedSendsNothing) {
  std::string closed;
  {
    // The server lives only in this block. Its URL is copied out first, so the address is well
    // formed but nothing should be listening there any more.
    ScriptedHttpServer server;
    closed = server.url("/v1/report");
  }
  EXPECT_EQ(outcome(send_bug_report({closed, ""}, json::object())), "failed offline");
  ScriptedHttpServer server;
  // Uses the live server's port under another host name, so the refusal has to come from the host.
  // The count of zero below confirms that nothing reached the server.
  const std::string other_host = "http://example.test:" + std::to_string(server.port()) + "/v1/report";
  EXPECT_EQ(outcome(send_bug_report({other_host, ""}, json::object())), "failed unavailable");
  EXPECT_EQ(outcome(send_bug_report({"not a url", ""}, json::object())), "failed unavailable");
  EXPECT_EQ(server.request_count(), 0u);
}

TEST(ReportSending, TheEndpointAndKeyAreSettings) {
  // The lookup is passed in as a function, so the test leaves the process environment alone. With
  // none set, the default address and an empty key apply.
  const ReportEndpoint fallback = report_endpoint([](const char*) { return std::optional<std::string>(); });
  EXPECT_EQ(fallback.url, "https://vorin.app/v1/report");
  EXPECT_EQ(fallback.key, "");
  // Answers to these two names only; a setting read under a different name would fall back to its
  // default and fail the checks below.
  const ReportEndpoint set = report_endpoint([](const char* raw) -> std::optional<std::string> {
    const std::string_view name = raw;
    if (name == "VORIN_REPORT_URL") return "http://127.0.0.1:9/r";
    if (name == "VORIN_REPORT_KEY") return "k";
    return std::nullopt;
  });
  EXPECT_EQ(set.url, "http://127.0.0.1:9/r");
  EXPECT_EQ(set.key, "k");
}

}  // namespace
}  // namespace vorin
