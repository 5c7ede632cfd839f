/*
 * Runs the HTTP transport against small servers on this machine and checks what is sent, what
 * comes back and when waiting ends. An exchange is started, its head awaited, and then its body
 * read whole or chunk by chunk, with a cancel flag passed to each wait. The servers play back
 * queued answers and record the requests, so most tests queue first, then send, then look at the
 * record. Timed tests choose their limits so that just one of them can be the cause of the
 * outcome.
 */
#include "core/ai/ai_http.hpp"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "core/ai/ai_http_worker.hpp"
#include "support/connect_proxy.hpp"
#include "support/loopback_tls_server.hpp"
#include "support/proxy_environment.hpp"
#include "support/scripted_http_server.hpp"

namespace vorin {
namespace {

using namespace std::chrono_literals;
using test::ScriptedHttpServer;
using test::ScriptedResponse;
using Clock = std::chrono::steady_clock;

// The connect limit is short so that a connection that cannot be made fails the test quickly. The
// origins can be replaced to give a test its own cloud host.
AiHttp transport_for_tests(AiProviderOrigins origins = ai_provider_origins()) {
  AiHttpLimits limits;
  limits.connect = 2s;
  return MUST(ai_http_new(origins, limits, true));
}

// The last field is false and there is no body, which makes the request a GET.
AiHttpRequest get(std::string url) { return AiHttpRequest{std::move(url), {}, {}, false}; }

// The defaults are far longer than the tests take, so a test shortens only the limit it is about.
// The order is total, idle, head, and the tests fill it by position.
struct Limits {
  std::chrono::milliseconds total = 10s, idle = 10s, head = 10s;
};

AiHttpPending start(const AiHttp& http, AiHttpRequest request, Limits limits = {}) {
  return ai_http_start(http, std::move(request), limits.total, limits.idle, limits.head);
}

// Passed wherever nothing is to be cancelled. The tests share it, so none may set it; a test that
// cancels brings its own flag.
std::atomic<bool> no_cancel{false};

// A loopback port nothing listens on.
std::uint16_t closed_port() {
  // The address is left at port 0, so bind picks a free port. The socket is closed without ever
  // listening, and a connection to that port is then refused at once.
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(probe, reinterpret_cast<sockaddr*>(&where), sizeof where);
  // getsockname reads this as the size of the buffer before writing the real length, so it must be
  // set beforehand.
  socklen_t length = sizeof where;
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&where), &length);
  ::close(probe);
  return ntohs(where.sin_port);
}

TEST(AiHttp, NamesAndFormEncoding) {
  EXPECT_EQ(ai_user_agent(), "vorin/0.1.0-beta.1");
  // A space becomes %20, not the plus sign often seen in forms, and an equals sign or ampersand
  // inside a value is encoded so that it cannot split the field.
  EXPECT_EQ(form_encode({{"grant_type", "authorization_code"}, {"a b", "c&d=e"}, {"\xC3\xA9", "-._~/"}}),
            "grant_type=authorization_code&a%20b=c%26d%3De&%C3%A9=-._~%2F");
  EXPECT_EQ(form_encode({}), "");
  // Names are lower-cased. A value with bytes outside ASCII is emptied but its header stays in the
  // list, and a tab is kept.
  EXPECT_EQ(copy_response_headers({{"Retry-After", "3"}, {"X-Name", "caf\xC3\xA9"}, {"X-Tab", "a\tb c"}}),
            (AiHeaderList{{"retry-after", "3"}, {"x-name", ""}, {"x-tab", "a\tb c"}}));
}

TEST(AiHttp, SendsTheRequestAsGiven) {
  ScriptedHttpServer server;
  // Answers are handed out in the order they are queued, so the requests below must be sent one
  // after another in this order.
  server.enqueue(ScriptedResponse::ok("{}", "application/json"));
  server.enqueue(ScriptedResponse::ok("ok", "text/plain"));
  server.enqueue(ScriptedResponse::ok("", ""));
  const AiHttp http = transport_for_tests();
  // A body this large leads some HTTP clients to announce it with an Expect header and wait for
  // the server's consent. The check on that header below makes sure that none is sent.
  const std::string big(300000, 'p');
  AiHttpRequest json_post{server.url("/v1/messages"), {{"x-api-key", "k"}, {"anthropic-version", "2023-06-01"}},
                          nlohmann::json{{"model", "m"}, {"prompt", big}}, true};
  AiHttpRequest form_post{server.url("/token"), {}, AiFormFields{{"code", "a/b c"}, {"state", "s"}}, true};
  // Each exchange is read to its end before the next one starts, which keeps the recorded requests
  // in step with the queue.
  for (AiHttpRequest* request : {&json_post, &form_post}) {
    AiHttpPending pending = start(http, *request);
    ASSERT_EQ(*ai_http_wait_head(pending, no_cancel), 200);
    ASSERT_TRUE(ai_http_read_body(pending, no_cancel, 1 << 20).ok());
  }
  AiHttpPending plain = start(http, get(server.url("/models")));
  ASSERT_EQ(*ai_http_wait_head(plain, no_cancel), 200);
  EXPECT_EQ(*ai_http_read_body(plain, no_cancel, 10), "");

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].header("content-type"), "application/json");
  EXPECT_EQ(requests[0].header("user-agent"), "vorin/0.1.0-beta.1");
  EXPECT_EQ(requests[0].header("expect"), std::nullopt);
  EXPECT_EQ(nlohmann::json::parse(requests[0].body), (nlohmann::json{{"model", "m"}, {"prompt", big}}));
  // The order of the headers is checked as well: Host comes first, and the given headers follow
  // each other as they were passed in.
  EXPECT_EQ(requests[0].headers[0].first, "Host");
  const auto key_at = std::find_if(requests[0].headers.begin(), requests[0].headers.end(),
                                   [](const auto& header) { return header.first == "x-api-key"; });
  ASSERT_NE(key_at, requests[0].headers.end());
  EXPECT_EQ((key_at + 1)->first, "anthropic-version");
  EXPECT_EQ(requests[1].header("content-type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(requests[1].body, "code=a%2Fb%20c&state=s");
  EXPECT_EQ(requests[2].method, "GET");
  EXPECT_EQ(requests[2].body, "");
}

// A prompt holding bytes that are not UTF-8 (a document read as it is) is sent
// with them replaced; the exchange thread does not stop the program.
TEST(AiHttp, ABodyWithBrokenUtf8IsSentReplaced) {
  ScriptedHttpServer server;
  server.enqueue(ScriptedResponse::ok("{}", "application/json"));
  const AiHttp http = transport_for_tests();
  // The byte C3 opens a two-byte character, but a space follows. By default nlohmann's dump throws
  // on such text, and an exception leaving a thread ends the program.
  AiHttpPending pending = start(http, AiHttpRequest{server.url("/v1/messages"), {},
                                                    nlohmann::json{{"prompt", "caf\xC3 au lait"}}, true});
  ASSERT_EQ(*ai_http_wait_head(pending, no_cancel), 200);
  ASSERT_EQ(server.request_count(), 1u);
  // Only the broken byte is replaced, by U+FFFD, which is EF BF BD in UTF-8; the space after it
  // survives.
  EXPECT_EQ(nlohmann::json::parse(server.requests()[0].body)["prompt"], "caf\xEF\xBF\xBD au lait");
}

TEST(AiHttp, HeadsBodiesAndStatusesArriveAsTheyAre) {
  ScriptedHttpServer server;
  ScriptedResponse error = ScriptedResponse::with_status(500);
  error.headers = {{"Retry-After", "7"}, {"Content-Type", "application/json"}};
  // The body comes in two pieces with a pause between them, so reading it has to join them.
  error.body = {{0ms, "{\"error\":"}, {20ms, "\"busy\"}"}};
  server.enqueue(error);
  server.enqueue(ScriptedResponse::redirect(302, "http://127.0.0.1:1/elsewhere"));
  ScriptedResponse large = ScriptedResponse::with_status(400);
  large.body = {{0ms, std::string(70000, 'e')}};
  server.enqueue(large);
  const AiHttp http = transport_for_tests();

  AiHttpPending failed = start(http, get(server.url("/a")));
  // An error status is still a normal result of waiting for the head; turning it into a failure is
  // left to the caller, who needs the headers and body for that.
  ASSERT_EQ(*ai_http_wait_head(failed, no_cancel), 500);
  EXPECT_EQ(ai_http_header(failed, "RETRY-AFTER"), "7");
  EXPECT_EQ(ai_http_header(failed, "x-missing"), std::nullopt);
  EXPECT_EQ(*ai_http_read_body(failed, no_cancel, 65536), "{\"error\":\"busy\"}");
  EXPECT_TRUE(failed.finished);
  // Asking again after the end is no error: the call succeeds and holds no chunk, which is how a
  // reader learns that the body is over.
  EXPECT_EQ(*ai_http_next_chunk(failed, no_cancel), std::nullopt);

  AiHttpPending moved = start(http, get(server.url("/b")));
  // The redirect is handed to the caller as it is. Had it been followed, the status would not be
  // 302.
  EXPECT_EQ(*ai_http_wait_head(moved, no_cancel), 302);
  EXPECT_EQ(ai_http_header(moved, "location"), "http://127.0.0.1:1/elsewhere");

  AiHttpPending too_large = start(http, get(server.url("/c")));
  // 70000 bytes are more than the 65536 allowed below, so the read fails as a whole instead of
  // returning a shortened body.
  ASSERT_EQ(*ai_http_wait_head(too_large, no_cancel), 400);
  EXPECT_EQ(ai_http_read_body(too_large, no_cancel, 65536).error(),
            ai_error(AiFailure::bad_response, "the answer is too large"));
  // One request for each exchange: the 500 was not sent a second time.
  EXPECT_EQ(server.request_count(), 3u);
}

TEST(AiHttp, WaitingRule) {
  ScriptedHttpServer server;
  const AiHttp http = transport_for_tests();
  const AiError timeout = ai_error(AiFailure::timeout);
  // Sends one event at once and another after the pause, so the pause is the silence that the idle
  // or total limit has to judge.
  auto streamed = [](std::chrono::milliseconds pause) {
    ScriptedResponse response = ScriptedResponse::ok("", "text/event-stream");
    response.body = {{0ms, "data: 1\n\n"}, {pause, "data: 2\n\n"}};
    return response;
  };

  // The traces all live in one scope and pile up, so a failure prints the earlier ones too; the
  // newest names the step that failed.
  SCOPED_TRACE("no head within the head limit, though the total limit is longer");
  server.enqueue(ScriptedResponse::silent(2s));
  auto begun = Clock::now();
  AiHttpPending silent = start(http, get(server.url()), {10s, 10s, 200ms});
  EXPECT_EQ(ai_http_wait_head(silent, no_cancel).error(), timeout);
  // The wait must last the full 200 ms but end well before the server's 2 s are over, so that the
  // limit and not the server is what ended it.
  EXPECT_GE(Clock::now() - begun, 200ms);
  EXPECT_LT(Clock::now() - begun, 1500ms);

  SCOPED_TRACE("a simple exchange: its one limit bounds the head too");
  server.enqueue(ScriptedResponse::silent(2s));
  begun = Clock::now();
  AiHttpPending simple = ai_http_start_simple(http, get(server.url()), 200ms);
  EXPECT_EQ(ai_http_wait_head(simple, no_cancel).error(), timeout);
  EXPECT_LT(Clock::now() - begun, 1500ms);

  SCOPED_TRACE("silence just over the idle limit");
  server.enqueue(streamed(900ms));
  // The pause of 900 ms is longer than the idle limit of 600 ms, so the first event arrives and
  // the wait for the second times out. With 300 ms, in the next step, both arrive.
  AiHttpPending over = start(http, get(server.url()), {10s, 600ms, 10s});
  ASSERT_EQ(*ai_http_wait_head(over, no_cancel), 200);
  EXPECT_EQ(**ai_http_next_chunk(over, no_cancel), "data: 1\n\n");
  EXPECT_EQ(ai_http_next_chunk(over, no_cancel).error(), timeout);

  SCOPED_TRACE("silence just under the idle limit");
  server.enqueue(streamed(300ms));
  AiHttpPending under = start(http, get(server.url()), {10s, 600ms, 10s});
  ASSERT_EQ(*ai_http_wait_head(under, no_cancel), 200);
  EXPECT_EQ(*ai_http_read_body(under, no_cancel, 100), "data: 1\n\ndata: 2\n\n");

  SCOPED_TRACE("the total limit after the head");
  server.enqueue(streamed(900ms));
  // Idle and head are 10 s here, so only the total of 500 ms can end the read during the 900 ms
  // pause.
  AiHttpPending total = start(http, get(server.url()), {500ms, 10s, 10s});
  ASSERT_EQ(*ai_http_wait_head(total, no_cancel), 200);
  EXPECT_EQ(ai_http_read_body(total, no_cancel, 100).error(), timeout);

  SCOPED_TRACE("a refused connection");
  AiHttpPending refused = start(http, get("http://127.0.0.1:" + std::to_string(closed_port()) + "/"));
  EXPECT_EQ(ai_http_wait_head(refused, no_cancel).error(), ai_error(AiFailure::network, "no connection"));

  SCOPED_TRACE("closed before the body's end");
  ScriptedResponse cut = ScriptedResponse::ok("data: 1\n\n", "text/event-stream");
  // The body has 9 bytes but 1000 are announced. The early end must be reported as a lost
  // connection, not taken for a short but complete answer.
  cut.announced_length = 1000;
  server.enqueue(cut);
  AiHttpPending lost = start(http, get(server.url()));
  ASSERT_EQ(*ai_http_wait_head(lost, no_cancel), 200);
  EXPECT_EQ(ai_http_read_body(lost, no_cancel, 10000).error(), ai_error(AiFailure::network, "connection lost"));

  SCOPED_TRACE("no HTTP answer at all");
  // The server gives up at once without sending a head. That is a network failure, unlike the
  // timeouts above.
  ScriptedResponse garbage = ScriptedResponse::silent(0ms);
  server.enqueue(garbage);
  AiHttpPending nothing = start(http, get(server.url()));
  EXPECT_EQ(ai_http_wait_head(nothing, no_cancel).error(), ai_error(AiFailure::network, "request failed"));
}

TEST(AiHttp, ACancelEndsTheWaitWithinOnePoll) {
  ScriptedHttpServer server;
  ScriptedResponse stalled = ScriptedResponse::ok("data: 1\n\n", "text/event-stream");
  // With no announced length and the connection held open, the stream neither ends nor fails by
  // itself, so only the cancel can end the wait.
  stalled.announce_length = false;
  stalled.hold_open = 3s;
  server.enqueue(stalled);
  const AiHttp http = transport_for_tests();
  std::atomic<bool> cancel{false};
  AiHttpPending pending = start(http, get(server.url()));
  ASSERT_EQ(*ai_http_wait_head(pending, cancel), 200);
  // The one chunk there is gets taken here, so that the next call really has to wait.
  ASSERT_TRUE(ai_http_next_chunk(pending, cancel).ok());
  Clock::time_point cancelled_at;
  std::thread canceller([&] {
    std::this_thread::sleep_for(100ms);
    // The time is written before the flag is set and read only after the join, so the two threads
    // never touch it at once.
    cancelled_at = Clock::now();
    cancel = true;
  });
  const auto outcome = ai_http_next_chunk(pending, cancel);
  const auto ended = Clock::now();
  canceller.join();
  EXPECT_EQ(outcome.error(), ai_error(AiFailure::cancelled));
  EXPECT_LT(ended - cancelled_at, 20ms + 60ms);  // one poll and the scheduler's slack
}

// A dropped exchange does not keep its thread and connection while the server
// says nothing: the transfer stops within about a second.
TEST(AiHttp, AnAbandonedStreamLetsItsConnectionGo) {
  ScriptedHttpServer server;
  ScriptedResponse stalled = ScriptedResponse::ok("data: 1\n\n", "text/event-stream");
  stalled.announce_length = false;
  // Longer than the 5 s the test waits, so a close seen in that time must come from the client's
  // side.
  stalled.hold_open = 20s;
  server.enqueue(stalled);
  const AiHttp http = transport_for_tests();
  {
    // No limit runs out before the test is over. Leaving this block destroys the pending exchange,
    // and that alone must make the transfer stop.
    AiHttpPending pending = start(http, get(server.url()), {60s, 60s, 60s});
    ASSERT_EQ(*ai_http_wait_head(pending, no_cancel), 200);
  }
  // The connection is closed some time after the drop, so the test polls for it instead of
  // checking once.
  const auto deadline = Clock::now() + 5s;
  while (server.peer_closes() == 0 && Clock::now() < deadline) std::this_thread::sleep_for(20ms);
  EXPECT_EQ(server.peer_closes(), 1u);
}

TEST(AiHttp, ACloudHostGoesThroughTheSystemProxyALoopbackOneNever) {
  test::ProxyEnvironment environment;
  ScriptedHttpServer proxy;
  ScriptedHttpServer local;
  environment.set("http_proxy", proxy.url(""));
  environment.set("HTTPS_PROXY", proxy.url(""));
  proxy.enqueue(ScriptedResponse::ok("through the proxy", "text/plain"));
  local.enqueue(ScriptedResponse::ok("direct", "text/plain"));
  // Names under .test are reserved and do not resolve, so an answer for this host can only have
  // come through the proxy.
  const AiHttp http = transport_for_tests({"http://anthropic.test", "", "", "", "", ""});

  AiHttpPending cloud = start(http, get(http.origins.anthropic + "/v1/models"));
  ASSERT_EQ(*ai_http_wait_head(cloud, no_cancel), 200);
  EXPECT_EQ(*ai_http_read_body(cloud, no_cancel, 100), "through the proxy");
  AiHttpPending loopback = start(http, get(local.url("/api/tags")));
  ASSERT_EQ(*ai_http_wait_head(loopback, no_cancel), 200);
  EXPECT_EQ(*ai_http_read_body(loopback, no_cancel, 100), "direct");
  // The host is given by name this time. No answer is queued any more, which the server shows with
  // a 404; the request counts below tell that it reached the local server and not the proxy.
  AiHttpPending named = start(http, get("http://localhost:" + std::to_string(local.port()) + "/api/tags"));
  ASSERT_EQ(*ai_http_wait_head(named, no_cancel), 404);

  ASSERT_EQ(proxy.request_count(), 1u);
  // A proxy is sent the whole URL as the target, while a server reached directly gets only the
  // path, as the local one does.
  EXPECT_EQ(proxy.requests()[0].target, "http://anthropic.test/v1/models");
  EXPECT_EQ(local.request_count(), 2u);
  EXPECT_EQ(local.requests()[0].target, "/api/tags");
}

// Through a proxy's CONNECT tunnel the head is the provider's, not the proxy's answer.
TEST(AiHttp, ATunnelledHeadIsTheProvidersOwn) {
  test::ProxyEnvironment environment;
  test::LoopbackTlsServer provider;
  // The proxy is given the provider's port, so the tunnel ends at the local TLS server although
  // the request names another host.
  test::ConnectProxy proxy(static_cast<std::uint16_t>(provider.port()));
  environment.set("https_proxy", proxy.url());
  AiHttpLimits limits;
  limits.connect = 5s;
  // The test server's certificate is not one the system knows, so its authority file is passed in
  // for the TLS check to succeed.
  const AiHttp http = MUST(ai_http_new({"https://provider.test", "", "", "", "", ""}, limits, true,
                                       provider.ca_file().string()));
  AiHttpPending pending = start(http, get(http.origins.anthropic + "/v1/models"));
  const auto status = ai_http_wait_head(pending, no_cancel);
  ASSERT_TRUE(status.ok()) << status.error().detail.value_or("");
  EXPECT_EQ(*status, 200);
  // The tunnel brings two heads, first the proxy's answer to CONNECT and then the provider's. A
  // header from the first must not turn up among those of the second.
  EXPECT_EQ(ai_http_header(pending, "x-proxy"), std::nullopt);
  EXPECT_EQ(ai_http_header(pending, "content-length"), "2");
  EXPECT_EQ(*ai_http_read_body(pending, no_cancel, 100), "ok");
  // The proxy was asked for the host by name, with 443 filled in as the usual port for https.
  EXPECT_EQ(proxy.targets(), (std::vector<std::string>{"provider.test:443"}));
}

}  // namespace
}  // namespace vorin
