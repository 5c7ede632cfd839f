/*
 * Tests the way a browser sign-in comes back to the program: the query parser, the reader of the
 * request line, the answers sent, and the wait that ties them together over a loopback port. In
 * the socket tests the wait runs on a thread of its own while the test plays the browser and
 * compares each answer byte for byte. A request that is not the expected callback is answered and
 * the wait goes on; an accepted callback, a cancel or the deadline ends it. The listener is bound
 * before the wait starts, so a client can connect at once.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "core/ai/oauth_query.hpp"
#include "core/ai/redirect_request.hpp"
#include "core/ai/wait_for_redirect.hpp"
#include "support/loopback_browser.hpp"

namespace vorin {
namespace {

using namespace std::chrono_literals;
using test::get_request;
using test::raw_http_exchange;
using test::RawExchange;
using Clock = std::chrono::steady_clock;

// Spells out the whole response here instead of calling http_response_bytes, so that a change in
// header order, spelling or line ends shows up as a difference. The length is that of the body in
// bytes.
std::string answer_bytes(int status, std::string_view reason, std::string_view type, std::string_view body) {
  return "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) + "\r\nContent-Type: " + std::string(type) +
         "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + std::string(body);
}

const std::string not_found = answer_bytes(404, "Not Found", "text/plain", "not found");
const std::string bad_request = answer_bytes(400, "Bad Request", "text/plain", "bad request");
const std::string unknown_signin = answer_bytes(400, "Bad Request", "text/plain", "unknown sign-in");
const std::string closing_page = answer_bytes(200, "OK", "text/html; charset=utf-8", signin_done_page);

TEST(OauthQuery, DecodesPiecesAsTheBrowserSendsThem) {
  struct Case {
    std::string_view text;
    QueryPairs pairs;
  };
  // Empty pieces between ampersands vanish, and a piece is split at its first equals sign, so
  // "x=a=b" has the value "a=b". A percent sign without two hex digits after it stays as text. In
  // "%2B+" the plain plus becomes a space while the encoded one stays a plus, so plus signs must
  // be turned before the percent codes. The byte FF is no valid UTF-8 and comes out as the
  // replacement character.
  const Case cases[] = {
      {"code=a%2Fb&state=s", {{"code", "a/b"}, {"state", "s"}}},
      {"a=1&&b=2&", {{"a", "1"}, {"b", "2"}}},
      {"q=one+two", {{"q", "one two"}}},
      {"p=100%&r=%zz&t=%4", {{"p", "100%"}, {"r", "%zz"}, {"t", "%4"}}},
      {"k=%c3%A9", {{"k", "\xC3\xA9"}}},
      {"plus=%2B+", {{"plus", "+ "}}},
      {"bad=%FF", {{"bad", "\xEF\xBF\xBD"}}},
      {"flag&x=a=b&x=c", {{"flag", ""}, {"x", "a=b"}, {"x", "c"}}},
      {"%73tate=v", {{"state", "v"}}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_query(c.text), c.pairs) << c.text;
  const QueryPairs pairs = parse_query("x=1&x=2");
  // With a repeated name the first value counts.
  EXPECT_EQ(find_query_value(pairs, "x"), "1");
  EXPECT_EQ(find_query_value(pairs, "y"), std::nullopt);
}

TEST(RedirectRequest, TargetOfTheFirstLine) {
  struct Case {
    std::string_view head;
    std::optional<std::string> target;
  };
  // The target is what stands between the first space and the next space or line end, and the line
  // must be finished by a newline, with or without a carriage return. The method is matched in its
  // exact case. Two spaces after GET give an empty target, which is not the same as having none:
  // the line was still read as a GET.
  const Case cases[] = {
      {"GET /auth/callback?code=1 HTTP/1.1\r\nHost: x\r\n\r\n", "/auth/callback?code=1"},
      {"GET /a\n", "/a"},
      {"GET /a HTTP/1.1\r\n", "/a"},
      {"POST /auth/callback HTTP/1.1\r\n\r\n", std::nullopt},
      {"get /a HTTP/1.1\r\n\r\n", std::nullopt},
      {"GET\r\n\r\n", std::nullopt},
      {"GET /a HTTP/1.1", std::nullopt},  // no line end at all
      {"", std::nullopt},
      {"\x16\x03\x01\x02\x00\x01\x00\x01\xfc\n", std::nullopt},  // a TLS hello
      {"GET  /a HTTP/1.1\r\n\r\n", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(redirect_target(c.head), c.target) << c.head;
}

TEST(RedirectRequest, AnswersByteForByte) {
  // The page's size is pinned because it is also the Content-Length checked below; an edit to the
  // page has to change both numbers.
  EXPECT_EQ(signin_done_page.size(), 263u);
  EXPECT_EQ(http_response_bytes(404, "text/plain", "not found"), not_found);
  EXPECT_EQ(http_response_bytes(400, "text/plain", "bad request"), bad_request);
  EXPECT_EQ(http_response_bytes(200, "text/html; charset=utf-8", signin_done_page), closing_page);
  EXPECT_NE(closing_page.find("Content-Length: 263\r\n"), std::string::npos);
}

LoopbackListener both_listeners() { return MUST(bind_loopback_listener(true)); }

// One wait and the browser's side of it. The order of the members matters: result is declared last
// and so destroyed first, and a future from std::async blocks in its destructor until its task has
// ended. The listener and the flag therefore outlive the thread that uses them, even when a test
// returns early.
struct Waiting {
  LoopbackListener listener = both_listeners();
  std::atomic<bool> cancel{false};
  std::future<AiResult<QueryPairs>> result;

  // The task holds a pointer to this object, so it must stay where it is until the result is
  // ready.
  void start(RedirectWait wait) {
    result = std::async(std::launch::async,
                        [this, wait = std::move(wait)] { return wait_for_redirect(listener, wait, cancel); });
  }
  std::string send(RawExchange exchange) { return raw_http_exchange(listener.port, exchange); }
  std::string get(std::string_view target) { return send(RawExchange{get_request(target)}); }
};

// The 20 seconds are a stop for a test that goes wrong; the tests that expect a callback send it
// long before that.
RedirectWait wait_for(std::string state, RedirectState rule = RedirectState::required) {
  RedirectWait wait;
  wait.deadline = Clock::now() + 20s;
  wait.expected_state = std::move(state);
  wait.state_rule = rule;
  return wait;
}

TEST(WaitForRedirect, AnswersEveryOtherRequestAndKeepsWaitingForItsCallback) {
  Waiting waiting;
  waiting.start(wait_for("S1"));
  EXPECT_EQ(waiting.get("/favicon.ico"), not_found);
  // The path has to match as a whole. A longer path that merely begins with it gets the 404, even
  // with the right state.
  EXPECT_EQ(waiting.get("/auth/callbackx?state=S1"), not_found);
  EXPECT_EQ(waiting.get("/auth/callback?state=S2&code=c"), unknown_signin);
  EXPECT_EQ(waiting.get("/auth/callback?code=c"), unknown_signin);  // the state is required here
  EXPECT_EQ(waiting.send(RawExchange{"POST /auth/callback?state=S1 HTTP/1.1\r\nContent-Length: 0\r\n\r\n"}),
            bad_request);
  EXPECT_EQ(waiting.send(RawExchange{"\x01\x02garbage\xff\r\n\r\n"}), bad_request);
  EXPECT_EQ(waiting.send(RawExchange{""}), bad_request);  // connected and closed at once
  // A zero wait only asks whether the result is there. After seven refused requests the wait must
  // still be running.
  EXPECT_EQ(waiting.result.wait_for(0s), std::future_status::timeout);

  EXPECT_EQ(waiting.get("/auth/callback?state=S1&code=a%2Fb+c"), closing_page);
  const AiResult<QueryPairs> pairs = waiting.result.get();
  ASSERT_TRUE(pairs.ok());
  EXPECT_EQ(*pairs, (QueryPairs{{"state", "S1"}, {"code", "a/b c"}}));
}

// The looser rule covers a missing state only. A state that is present and different is refused as
// before.
TEST(WaitForRedirect, ACallbackWithoutStateIsAcceptedWhenTheSignInSaysSo) {
  Waiting waiting;
  waiting.start(wait_for("S1", RedirectState::absent_accepted));
  EXPECT_EQ(waiting.get("/auth/callback?state=other&code=x"), unknown_signin);
  EXPECT_EQ(waiting.get("/auth/callback?code=x"), closing_page);
  EXPECT_EQ(*waiting.result.get(), (QueryPairs{{"code", "x"}}));
}

TEST(WaitForRedirect, OversizedAndUnfinishedHeadsAreAnsweredFromWhatWasRead) {
  Waiting waiting;
  RedirectWait wait = wait_for("S1");
  // Shortened because several clients below send an unfinished head and keep quiet, and each is
  // answered only when this time has passed.
  wait.read_limit = 300ms;
  waiting.start(wait);
  // A head past 16 KiB with no blank line: the first line still counts.
  EXPECT_EQ(waiting.send(RawExchange{"GET /favicon.ico HTTP/1.1\r\nX-Long: " + std::string(40000, 'a'), 0ms, false}),
            not_found);
  // A client that sent more than is read, and reads the answer only later, still gets it:
  // closing with its bytes unread would reset the connection and lose the answer.
  RawExchange late_reader{"GET /favicon.ico HTTP/1.1\r\nX-Long: " + std::string(40000, 'a'), 0ms, false};
  late_reader.wait_before_reading = 200ms;
  EXPECT_EQ(waiting.send(late_reader), not_found);
  // A request line longer than the cap has no line end in what is read.
  EXPECT_EQ(waiting.send(RawExchange{"GET /auth/callback?state=S1&pad=" + std::string(40000, 'b'), 0ms, false}),
            bad_request);
  // A client that sends part of a line and goes quiet is answered once its time is up.
  EXPECT_EQ(waiting.send(RawExchange{"GET /auth/call", 0ms, false}), bad_request);
  // The request line is complete although the head is not, so its target can be read and the
  // answer is 404, not 400.
  EXPECT_EQ(waiting.send(RawExchange{"GET /favicon.ico HTTP/1.1\r\n", 0ms, false}), not_found);
  // A head sent a few bytes at a time, under the read limit, reads as one request.
  RawExchange trickle{get_request("/auth/callback?state=S1&code=z"), 0ms, false};
  trickle.piece = 7;
  trickle.between_pieces = 2ms;
  EXPECT_EQ(waiting.send(trickle), closing_page);
  EXPECT_EQ(find_query_value(*waiting.result.get(), "code"), "z");
}

// The silent clients send the right path and state but no line end, so their requests never become
// readable. If connections were served strictly one after another, the real callback would have to
// sit out the read limits of all three.
TEST(WaitForRedirect, ASilentConnectionDoesNotHoldUpTheCallback) {
  Waiting waiting;
  waiting.start(wait_for("S1"));
  std::vector<std::thread> silent;
  for (int i = 0; i < 3; ++i) {
    silent.emplace_back([&] { waiting.send(RawExchange{"GET /auth/callback?state=S1", 0ms, false}); });
  }
  // Gives the three threads time to connect first; otherwise the callback might arrive before
  // there is anything to hold it up.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(waiting.get("/auth/callback?state=S1&code=z"), closing_page);
  EXPECT_TRUE(waiting.result.get().ok());
  for (std::thread& thread : silent) thread.join();  // closed unanswered once the wait ended
}

TEST(WaitForRedirect, IPv6LoopbackAtTheSamePort) {
  Waiting waiting;
  if (waiting.listener.ipv6.get() < 0) GTEST_SKIP() << "no ::1 on this machine";
  waiting.start(wait_for("S1"));
  EXPECT_EQ(waiting.send(RawExchange{get_request("/favicon.ico"), 0ms, true, test::LoopbackFamily::ipv6}), not_found);
  EXPECT_EQ(waiting.send(RawExchange{get_request("/auth/callback?state=S1&code=6"), 0ms, true,
                                     test::LoopbackFamily::ipv6}),
            closing_page);
  EXPECT_EQ(find_query_value(*waiting.result.get(), "code"), "6");
}

// Ten seconds is less than the 20 of the deadline, so a wait that overlooked the cancel flag fails
// here instead of passing as ended. In the second block no client connects at all, so the deadline
// has to work without any traffic.
TEST(WaitForRedirect, OnlyCancelAndTheDeadlineEndItWithAFailure) {
  {
    Waiting waiting;
    waiting.start(wait_for("S1"));
    EXPECT_EQ(waiting.get("/favicon.ico"), not_found);
    waiting.cancel = true;
    ASSERT_EQ(waiting.result.wait_for(10s), std::future_status::ready);  // the poll sees the flag
    EXPECT_EQ(waiting.result.get().error(), ai_error(AiFailure::cancelled));
  }
  {
    Waiting waiting;
    RedirectWait wait = wait_for("S1");
    wait.deadline = Clock::now() + 100ms;
    waiting.start(wait);
    ASSERT_EQ(waiting.result.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(waiting.result.get().error(), ai_error(AiFailure::timeout));
  }
}

// Both listeners are open at the same time, so their ports have to differ. Without IPv6 asked for,
// its socket stays at a negative descriptor.
TEST(LoopbackListener, BindsAFreshPortEachTimeAndIPv4Only) {
  const LoopbackListener first = MUST(bind_loopback_listener(false));
  const LoopbackListener second = MUST(bind_loopback_listener(true));
  EXPECT_NE(first.port, 0);
  EXPECT_NE(first.port, second.port);
  EXPECT_LT(first.ipv6.get(), 0);
}

}  // namespace
}  // namespace vorin
