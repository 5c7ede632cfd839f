/*
 * Runs the clip fetcher against scripted loopback servers and checks redirects, size limits,
 * cancelling, pictures and the sorting of failures. A test queues answers on a server, fetches an
 * address, and compares the page or error, often with the server's request count to show what was
 * not asked. Answers are taken in the order they were queued, so one left unused would reach the
 * next fetch. Time bounds lie below the scripted delays, which shows that a fetch ended without
 * waiting for them. The last test feeds curl codes straight to the classifier.
 */
#include "core/clipping/clip_fetcher.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/clipping/clip_content.hpp"
#include "core/clipping/fetch_with_cancel.hpp"
#include "support/scripted_http_server.hpp"

namespace vorin {
namespace {

using namespace std::chrono_literals;
using test::ScriptedHttpServer;
using test::ScriptedResponse;

ClipCancelFlag fresh_flag() { return std::make_shared<std::atomic<bool>>(false); }

std::string port_of(const ScriptedHttpServer& server) { return std::to_string(server.port()); }

// A "remote" site on 127.0.0.2 (counted public) under the name public.test, and the
// machine's own services on 127.0.0.1, reachable as 127.0.0.1, localhost, home.test and
// (a remote name that resolves into the machine) evil.test.
class ClipFetch : public ::testing::Test {
 protected:
  // Both servers must exist before an address or a fetcher is built, since their ports go into
  // each of them.
  ClipFetch() : remote_("127.0.0.2"), local_("127.0.0.1") {}

  std::shared_ptr<const ClipFetcher> fetcher(ClipLimits limits = {}) {
    ClipClientTestOptions options;
    // Entries have the name:port:address form of CURLOPT_RESOLVE, which pins a name without asking
    // DNS. A pin holds for its port alone, so each one carries the port of the server it leads to.
    options.resolve = {"public.test:" + port_of(remote_) + ":127.0.0.2", "evil.test:" + port_of(local_) + ":127.0.0.1",
                       "home.test:" + port_of(local_) + ":127.0.0.1", "localhost:" + port_of(local_) + ":127.0.0.1"};
    options.public_addresses = {"127.0.0.2"};
    auto made = clip_http_client_new(limits, false, options);
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(made.ok());
    return *made;
  }
  std::string remote(std::string_view path = "/") { return "http://public.test:" + port_of(remote_) + std::string(path); }
  std::string local(std::string_view host, std::string_view path = "/") {
    return "http://" + std::string(host) + ":" + port_of(local_) + std::string(path);
  }
  // Builds a new fetcher for each call, so limits can differ from fetch to fetch. The parsed
  // address is dereferenced at once, so the text passed in has to be a valid address.
  ClipResult<FetchedPage> fetch(const std::string& address, FetchMode mode = FetchMode::page, ClipLimits limits = {}) {
    return fetcher(limits)->fetch_clip_page(*parse_url(address), mode, fresh_flag());
  }

  ScriptedHttpServer remote_;
  ScriptedHttpServer local_;
};

TEST_F(ClipFetch, FollowsRedirectsOnlyWhereTheRuleAllows) {
  struct Case {
    const char* name;
    std::string first;
    std::string target;
    std::optional<std::string> refused;  // the detail; none: followed
  };
  const Case cases[] = {
      {"public to 127.0.0.1", remote(), local("127.0.0.1"), "redirect refused"},
      {"public to ::1", remote(), "http://[::1]:" + port_of(local_) + "/", "redirect refused"},
      {"public to 10.1.2.3", remote(), "http://10.1.2.3/", "redirect refused"},
      {"public to 100.64.0.1", remote(), "http://100.64.0.1/", "redirect refused"},
      {"public to a .localhost. name", remote(), "http://site.localhost./", "redirect refused"},
      {"public to mapped 192.168.1.1", remote(), "http://[::ffff:192.168.1.1]/", "redirect refused"},
      {"public to ftp", remote(), "ftp://public.test/", "redirect refused"},
      // A remote name that resolves into the machine: refused at the connection.
      {"public to a name resolving to 127.0.0.1", remote(), local("evil.test"), "redirect refused"},
      {"public to public", remote(), remote("/next"), std::nullopt},
      {"localhost to 127.0.0.1", local("localhost"), local("127.0.0.1", "/next"), std::nullopt},
      {"a name resolving to 127.0.0.1, to 127.0.0.1", local("home.test"), local("127.0.0.1", "/next"), std::nullopt},
      {"127.0.0.1 to a name resolving to it", local("127.0.0.1"), local("evil.test", "/next"), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto first = *parse_url(c.first);
    ScriptedHttpServer& first_server = first.host->text == "public.test" ? remote_ : local_;
    first_server.enqueue(ScriptedResponse::redirect(302, c.target));
    const auto target = parse_url(c.target);
    const bool target_here = target && target->port && (*target->port == remote_.port() || *target->port == local_.port());
    ScriptedHttpServer& target_server = target_here && *target->port == remote_.port() ? remote_ : local_;
    // The servers live through the whole table and their counts keep growing, so each case
    // compares with the count taken just before its fetch.
    const std::size_t before = remote_.request_count() + local_.request_count();
    // A refused case must queue no second answer: nobody would collect it, and a later case would
    // receive it in place of its own.
    if (!c.refused) target_server.enqueue(ScriptedResponse::ok("<p>there</p>"));
    const auto page = fetch(c.first);
    if (c.refused) {
      ASSERT_FALSE(page.ok());
      EXPECT_EQ(page.error(), clip_failure(WebClipReason::redirect, *c.refused));
      EXPECT_EQ(remote_.request_count() + local_.request_count(), before + 1) << "only the first address was asked";
    } else {
      ASSERT_TRUE(page.ok()) << (page.ok() ? "" : page.error().detail.value_or(""));
      EXPECT_EQ(page->body, "<p>there</p>");
      EXPECT_EQ(url_serialize(page->url), url_serialize(*target));
    }
  }
}

// The limit is five redirects. The first round needs six answers, five redirects and the final
// page, and ends at /hop5. In the second round the sixth answer is again a redirect, and that one
// is refused.
TEST_F(ClipFetch, FollowsFiveRedirectsAndRefusesTheSixth) {
  // The statuses alternate 301, 307, 301, 307, 301, so permanent and temporary redirects count
  // alike. The targets are relative and are resolved against the address that sent them.
  for (int i = 1; i <= 5; ++i) remote_.enqueue(ScriptedResponse::redirect(i % 2 ? 301 : 307, "/hop" + std::to_string(i)));
  remote_.enqueue(ScriptedResponse::ok("end"));
  const auto five = fetch(remote());
  ASSERT_TRUE(five.ok());
  EXPECT_EQ(url_serialize(five->url), remote("/hop5"));

  for (int i = 1; i <= 6; ++i) remote_.enqueue(ScriptedResponse::redirect(302, "/hop" + std::to_string(i)));
  const auto six = fetch(remote());
  ASSERT_FALSE(six.ok());
  EXPECT_EQ(six.error(), clip_failure(WebClipReason::redirect, "too many redirects"));
}

TEST_F(ClipFetch, SendsItsUserAgentAndNoRefererAfterARedirect) {
  remote_.enqueue(ScriptedResponse::redirect(302, "/b"));
  remote_.enqueue(ScriptedResponse::ok("b"));
  ASSERT_TRUE(fetch(remote("/a")).ok());
  const auto requests = remote_.requests();
  // Stops the test before requests[1] is read if the redirect was not followed.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].target, "/b");
  EXPECT_FALSE(requests[1].header("referer"));
  EXPECT_EQ(requests[0].header("user-agent"), "vorin/0.1.0-beta.1 (web clip)");
  EXPECT_EQ(clip_user_agent(), "vorin/0.1.0-beta.1 (web clip)");
}

TEST_F(ClipFetch, ReportsStatusesAndTypes) {
  remote_.enqueue(ScriptedResponse::with_status(404));
  EXPECT_EQ(fetch(remote()).error(), clip_failure(WebClipReason::http, "404"));
  // 304 is in the 3xx range but gives no place to go, so it is reported as a redirect failure with
  // the status as its detail, where 404 is an http failure.
  remote_.enqueue(ScriptedResponse::with_status(304));
  EXPECT_EQ(fetch(remote()).error(), clip_failure(WebClipReason::redirect, "304"));
  // The bracket is never closed, so the target cannot be parsed. That ends with the same detail as
  // a target the rule forbids.
  remote_.enqueue(ScriptedResponse::redirect(302, "http://[::1"));
  EXPECT_EQ(fetch(remote()).error(), clip_failure(WebClipReason::redirect, "redirect refused"));

  ScriptedResponse typed = ScriptedResponse::ok("<p>x</p>", "Text/HTML; Charset='ISO-8859-1'");
  remote_.enqueue(typed);
  const auto page = fetch(remote());
  ASSERT_TRUE(page.ok());
  EXPECT_EQ(page->content_type, "text/html");
  EXPECT_EQ(page->charset, "ISO-8859-1");

  // A response without a usable type is still a page: content_type stays unset, and the caller has
  // to judge by the bytes.
  remote_.enqueue(ScriptedResponse::ok("plain", ""));
  const auto untyped = fetch(remote());
  ASSERT_TRUE(untyped.ok());
  EXPECT_FALSE(untyped->content_type);
}

// Joins the fetcher to the decoder. The body comes back as raw bytes with the header's charset
// beside it: unset in the first answer, so the meta tag decides, and ISO-8859-1 in the second,
// where byte E9 becomes C3 A9 with no scan.
TEST_F(ClipFetch, GivesWhatThePageTextIsDecodedBy) {
  const std::string meta = "<meta charset=\"windows-1251\">";
  remote_.enqueue(ScriptedResponse::ok(meta + "\xCF\xF0\xE8", "text/html"));
  remote_.enqueue(ScriptedResponse::ok("caf\xE9", "text/plain; charset=ISO-8859-1"));
  const auto tagged = fetch(remote());
  ASSERT_TRUE(tagged.ok());
  EXPECT_FALSE(tagged->charset);
  EXPECT_EQ(decode_page_text(tagged->body, tagged->charset, true), meta + "\xD0\x9F\xD1\x80\xD0\xB8");
  const auto labelled = fetch(remote());
  ASSERT_TRUE(labelled.ok());
  EXPECT_EQ(decode_page_text(labelled->body, labelled->charset, false), "caf\xC3\xA9");
}

TEST_F(ClipFetch, LeavesAnUnsupportedBodyUnread) {
  // The body would take seconds to come: an answer before that shows it was not read.
  ScriptedResponse json = ScriptedResponse::ok("", "application/json");
  // Each body entry pairs a wait with the bytes sent after it. The head with its type goes out at
  // once and the body three seconds later, so the 2500 ms bound below can only hold if the type
  // alone decided.
  json.body = {{3000ms, "{\"a\": 1}"}};
  remote_.enqueue(json);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(fetch(remote()).error(), clip_failure(WebClipReason::unsupported, "application/json"));
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2500ms);

  // The same type passes in picture mode, which does not turn a body away by its Content-Type.
  remote_.enqueue(ScriptedResponse::ok("{\"a\": 1}", "application/json"));
  const auto picture = fetch(remote(), FetchMode::picture);
  ASSERT_TRUE(picture.ok());
  EXPECT_EQ(picture->body, "{\"a\": 1}");
}

TEST_F(ClipFetch, KeepsToTheSizeLimits) {
  // The page limit is 10 * 1024 * 1024 = 10,485,760 bytes and is inclusive: a body of exactly that
  // size is returned whole.
  const std::string exact(10'485'760, 'a');
  remote_.enqueue(ScriptedResponse::ok(exact, "text/html"));
  const auto page = fetch(remote());
  ASSERT_TRUE(page.ok());
  EXPECT_EQ(page->body.size(), exact.size());

  // Announced one byte over: refused before anything is read.
  ScriptedResponse announced = ScriptedResponse::ok("", "text/html");
  announced.announced_length = 10'485'761;
  announced.body = {{3000ms, "a"}};
  remote_.enqueue(announced);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(fetch(remote()).error(), clip_failure(WebClipReason::too_large));
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2500ms);

  // Not announced: stopped once the body passes the limit.
  ScriptedResponse unannounced = ScriptedResponse::ok(exact + "b", "text/html");
  // With no length in the head, only counting the bytes as they arrive can stop this body, which
  // is one byte too long.
  unannounced.announce_length = false;
  remote_.enqueue(unannounced);
  EXPECT_EQ(fetch(remote()).error(), clip_failure(WebClipReason::too_large));
}

// The first 100,000 bytes arrive at once and the next are due after five seconds, while the flag
// is set at 300 ms. Returning within three seconds therefore needs the flag to be looked at during
// the silence as well, and not only when data comes in.
TEST_F(ClipFetch, StopsWhenCancelledDuringTheBody) {
  ScriptedResponse slow = ScriptedResponse::ok("", "text/html");
  slow.announced_length = 200'000;
  slow.body = {{0ms, std::string(100'000, 'a')}, {5000ms, std::string(100'000, 'b')}};
  remote_.enqueue(slow);
  const ClipCancelFlag flag = fresh_flag();
  std::thread canceller([&] {
    std::this_thread::sleep_for(300ms);
    flag->store(true);
  });
  const auto started = std::chrono::steady_clock::now();
  const auto page = fetcher()->fetch_clip_page(*parse_url(remote()), FetchMode::page, flag);
  // Joined before the checks: destroying a std::thread that is still joinable ends the whole
  // program.
  canceller.join();
  EXPECT_EQ(page.error(), clip_failure(WebClipReason::cancelled));
  EXPECT_LT(std::chrono::steady_clock::now() - started, 3000ms);
}

TEST_F(ClipFetch, SortsTransportFailures) {
  // The server stays silent for 3000 ms, far beyond the 400 ms allowed here, so the page timeout
  // is what ends the fetch.
  ClipLimits quick;
  quick.page_timeout = 400ms;
  remote_.enqueue(ScriptedResponse::silent(3000ms));
  EXPECT_EQ(fetch(remote(), FetchMode::page, quick).error(), clip_failure(WebClipReason::timeout));

  ScriptedResponse cut = ScriptedResponse::ok("half", "text/html");
  // Only the 4 bytes of "half" are sent out of 100 announced. The short body is an error and is
  // not handed back as a page.
  cut.announced_length = 100;
  remote_.enqueue(cut);
  const auto broken = fetch(remote());
  ASSERT_FALSE(broken.ok());
  EXPECT_EQ(broken.error().reason, WebClipReason::offline);
  EXPECT_TRUE(broken.error().detail);

  // A port nobody listens on.
  std::uint16_t closed_port;
  {
    // The server takes a port and gives it up when this block ends, which leaves a port number
    // with no listener behind it.
    ScriptedHttpServer gone;
    closed_port = gone.port();
  }
  const auto refused = fetch("http://127.0.0.1:" + std::to_string(closed_port) + "/");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().reason, WebClipReason::offline);
  // The detail joins curl's text for the code and the message of this failure with a colon and a
  // space.
  EXPECT_NE(refused.error().detail.value_or("").find(": "), std::string::npos) << "the chain text";

  ScriptedResponse raw;
  // Without a response head the raw text is the first thing the client reads. It is no HTTP status
  // line, and that counts as offline, like a broken connection.
  raw.send_head = false;
  raw.body = {{0ms, "not http at all\r\n\r\n"}};
  remote_.enqueue(raw);
  EXPECT_EQ(fetch(remote()).error().reason, WebClipReason::offline);
}

// Page mode lets a writer clip from the machine, but picture mode refuses it even as the first
// address. The name evil.test looks harmless as text and is refused for what it resolves to. Both
// fail before a request is sent, so the queued GIF stays uncollected and the count stays 0.
TEST_F(ClipFetch, FetchesPicturesOnlyFromPublicAddresses) {
  local_.enqueue(ScriptedResponse::ok("GIF89a", "image/gif"));
  EXPECT_EQ(fetch(local("evil.test", "/p.gif"), FetchMode::picture).error(), clip_failure(WebClipReason::bad_url));
  EXPECT_EQ(fetch(local("127.0.0.1", "/p.gif"), FetchMode::picture).error(), clip_failure(WebClipReason::bad_url));
  EXPECT_EQ(local_.request_count(), 0u);

  // In picture mode a redirect into the machine gives bad_url, where a page fetch would report a
  // redirect failure.
  remote_.enqueue(ScriptedResponse::redirect(302, local("evil.test", "/p.gif")));
  EXPECT_EQ(fetch(remote("/p.gif"), FetchMode::picture).error().reason, WebClipReason::bad_url);
  EXPECT_EQ(local_.request_count(), 0u);

  remote_.enqueue(ScriptedResponse::ok("GIF89a", "image/gif"));
  const auto picture = fetch(remote("/p.gif"), FetchMode::picture);
  ASSERT_TRUE(picture.ok());
  EXPECT_EQ(picture->body, "GIF89a");
}

// The caller must get its answer soon after the flag is set, even though the server holds back its
// reply for three seconds. The flag is set at 200 ms and the bound is 1000 ms. The second fetch
// shows that an uncancelled result passes through unchanged.
TEST_F(ClipFetch, FetchWithCancelLeavesASlowFetchAtOnce) {
  ScriptedResponse slow = ScriptedResponse::ok("", "text/html");
  slow.delay = 3000ms;
  slow.body = {{0ms, "late"}};
  remote_.enqueue(slow);
  const ClipCancelFlag flag = fresh_flag();
  std::thread canceller([&] {
    std::this_thread::sleep_for(200ms);
    flag->store(true);
  });
  const auto started = std::chrono::steady_clock::now();
  const auto page = fetch_with_cancel(fetcher(), *parse_url(remote()), FetchMode::page, flag);
  // Taken before the join, so that the time spent waiting for the other thread is not counted.
  const auto waited = std::chrono::steady_clock::now() - started;
  canceller.join();
  EXPECT_EQ(page.error(), clip_failure(WebClipReason::cancelled));
  EXPECT_LT(waited, 1000ms);

  remote_.enqueue(ScriptedResponse::ok("done", "text/plain"));
  const auto done = fetch_with_cancel(fetcher(), *parse_url(remote()), FetchMode::page, fresh_flag());
  ASSERT_TRUE(done.ok());
  EXPECT_EQ(done->body, "done");
}

}  // namespace
}  // namespace vorin

namespace vorin {
namespace {

// The codes and messages are handed in directly, which covers failures that a plain HTTP server on
// loopback cannot cause, such as a certificate for the wrong name.
TEST(ClassifyFetchError, SortsCurlFailuresIntoReasons) {
  struct Case {
    CURLcode code;
    const char* message;
    WebClipReason reason;
    bool detail;
  };
  // CURLE_RECV_ERROR and CURLE_SEND_ERROR say only that the transfer broke. Here the message makes
  // them tls, as it speaks of an SSL handshake or a certificate, in whatever letter case. Timeouts
  // and malformed addresses carry no detail, since the reason says enough. An unsupported protocol
  // counts as offline and not as a bad address.
  const Case cases[] = {
      {CURLE_OPERATION_TIMEDOUT, "Operation timed out after 10001 milliseconds", WebClipReason::timeout, false},
      {CURLE_PEER_FAILED_VERIFICATION, "SSL: no alternative certificate subject name matches", WebClipReason::tls, true},
      {CURLE_SSL_CONNECT_ERROR, "", WebClipReason::tls, true},
      {CURLE_RECV_ERROR, "OpenSSL SSL_read: handshake failure", WebClipReason::tls, true},
      {CURLE_SEND_ERROR, "unable to get local issuer Certificate", WebClipReason::tls, true},
      {CURLE_URL_MALFORMAT, "bad port", WebClipReason::bad_url, false},
      {CURLE_TOO_MANY_REDIRECTS, "", WebClipReason::redirect, true},
      {CURLE_COULDNT_CONNECT, "Failed to connect to 127.0.0.1 port 1", WebClipReason::offline, true},
      {CURLE_COULDNT_RESOLVE_HOST, "Could not resolve host: nowhere", WebClipReason::offline, true},
      {CURLE_PARTIAL_FILE, "transfer closed with 96 bytes remaining to read", WebClipReason::offline, true},
      {CURLE_UNSUPPORTED_PROTOCOL, "Received HTTP/0.9 when not allowed", WebClipReason::offline, true},
  };
  for (const Case& c : cases) {
    const WebClipError error = classify_fetch_error(c.code, c.message);
    EXPECT_EQ(error.reason, c.reason) << c.message;
    EXPECT_EQ(error.detail.has_value(), c.detail) << c.message;
    // For an empty message only the presence of a detail is checked, not its wording.
    if (c.detail && *c.message != '\0') {
      EXPECT_EQ(*error.detail, std::string(curl_easy_strerror(c.code)) + ": " + c.message);
    }
  }
}

}  // namespace
}  // namespace vorin
