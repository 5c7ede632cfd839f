/*
 * Checks which proxy the environment gives for an address, and that a client uses it only when
 * built to do so. The first test asks for the choice directly. Its settings build on each other,
 * so an expectation depends on the variables set above it. The second puts a scripted server in
 * the proxy's place and reads from its requests which way each fetch went.
 */
#include "core/clipping/clip_proxy.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/clipping/clip_fetcher.hpp"
#include "support/proxy_environment.hpp"
#include "support/scripted_http_server.hpp"

namespace vorin {
namespace {

using test::ProxyEnvironment;

std::optional<std::string> proxy_for(const char* address) { return environment_proxy_for(*parse_url(address)); }

TEST(ClipProxy, ReadsTheEnvironmentAsCurlDoes) {
  ProxyEnvironment environment;
  EXPECT_EQ(proxy_for("http://example.com/"), std::nullopt);
  environment.set("HTTP_PROXY", "http://upper:1");  // curl ignores the upper-case form for http
  EXPECT_EQ(proxy_for("http://example.com/"), std::nullopt);
  environment.set("http_proxy", "http://p:1");
  environment.set("HTTPS_PROXY", "http://s:2");
  // Both schemes have a variable of their own, so this general one is never chosen here.
  environment.set("ALL_PROXY", "http://a:3");
  EXPECT_EQ(proxy_for("http://example.com/"), "http://p:1");
  EXPECT_EQ(proxy_for("https://example.com/"), "http://s:2");
  // The entry .example.com covers the bare name and its subdomains, with or without a trailing dot
  // on the host. It matches whole labels, so notexample.com still uses the proxy. Blanks after
  // commas are ignored.
  environment.set("no_proxy", "other.org, .example.com,10.0.0.1");
  EXPECT_EQ(proxy_for("https://example.com/"), std::nullopt);
  EXPECT_EQ(proxy_for("https://www.example.com./"), std::nullopt);
  EXPECT_EQ(proxy_for("http://10.0.0.1/"), std::nullopt);
  EXPECT_EQ(proxy_for("http://notexample.com/"), "http://p:1");
  environment.set("no_proxy", "192.168.0.0/16, fd00::/8");
  EXPECT_EQ(proxy_for("http://192.168.4.5/"), std::nullopt);
  EXPECT_EQ(proxy_for("http://192.169.0.1/"), "http://p:1");
  EXPECT_EQ(proxy_for("http://[fd12::1]/"), std::nullopt);
  EXPECT_EQ(proxy_for("http://[fe80::1]/"), "http://p:1");
  environment.set("no_proxy", "*");
  EXPECT_EQ(proxy_for("http://example.com/"), std::nullopt);
}

// Through a proxy the connection goes to the proxy, so only the host names are judged:
// a redirect to a name that the proxy would resolve into the machine is followed.
TEST(ClipProxy, GoesThroughTheSystemProxyOnlyWhenAsked) {
  ProxyEnvironment environment;
  test::ScriptedHttpServer proxy;
  environment.set("http_proxy", proxy.url(""));
  proxy.enqueue(test::ScriptedResponse::redirect(302, "http://evil.test/next"));
  proxy.enqueue(test::ScriptedResponse::ok("through"));
  ClipClientTestOptions options;
  // No address is counted public and no name is pinned. The .test names are reserved and not found
  // in public DNS, so the fetch can succeed only if resolving is left to the proxy.
  options.public_addresses = {};
  auto with_proxy = clip_http_client_new(ClipLimits{}, true, options);
  ASSERT_TRUE(with_proxy.ok());
  const auto flag = std::make_shared<std::atomic<bool>>(false);
  const auto page = (*with_proxy)->fetch_clip_page(*parse_url("http://public.test/"), FetchMode::page, flag);
  ASSERT_TRUE(page.ok()) << page.error().detail.value_or("");
  EXPECT_EQ(page->body, "through");
  const auto requests = proxy.requests();
  ASSERT_EQ(requests.size(), 2u);
  // A client sends a proxy the full address as the request target. The direct fetch below sends
  // only the path, /x, and this difference shows which kind of connection was made.
  EXPECT_EQ(requests[0].target, "http://public.test/");
  EXPECT_EQ(requests[1].target, "http://evil.test/next");

  // Without the system proxy the environment is not read.
  test::ScriptedHttpServer direct;
  direct.enqueue(test::ScriptedResponse::ok("direct"));
  auto without = clip_http_client_new(ClipLimits{}, false, options);
  ASSERT_TRUE(without.ok());
  const auto straight = (*without)->fetch_clip_page(*parse_url(direct.url("/x")), FetchMode::page, flag);
  ASSERT_TRUE(straight.ok());
  EXPECT_EQ(straight->body, "direct");
  ASSERT_EQ(direct.request_count(), 1u);
  EXPECT_EQ(direct.requests()[0].target, "/x");
  // The variable is still set here, and the count stays at the two requests of the first client.
  EXPECT_EQ(proxy.request_count(), 2u);
}

}  // namespace
}  // namespace vorin
