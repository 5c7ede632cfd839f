// HTTPS handles from the one factory against TLS servers of this process: the hybrid group is
// taken where the server has it, and plain X25519 where it has not (a TLS 1.3 server without
// the hybrid group asks the client again for an X25519 share; a TLS 1.2 server never sees it).

#include <gtest/gtest.h>

#include "platform/http/https_handle.hpp"
#include "support/loopback_tls_server.hpp"

namespace vorin {
namespace {

std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

CURLcode fetch(const test::LoopbackTlsServer& server) {
  HttpsClientOptions options;
  options.user_agent = "vorin-test";
  options.use_system_proxy = false;
  options.extra_ca_file = server.ca_file().string();
  auto handle = new_https_handle(options);
  EXPECT_TRUE(handle.ok());
  if (!handle.ok()) return CURLE_FAILED_INIT;
  curl_easy_setopt(handle->get(), CURLOPT_URL, server.url().c_str());
  curl_easy_setopt(handle->get(), CURLOPT_WRITEFUNCTION, &discard);
  return curl_easy_perform(handle->get());
}

TEST(HttpsKeyExchange, EachServerGetsTheBestGroupItHas) {
  struct Case {
    const char* server;
    test::LoopbackTlsServerOptions options;
    const char* group;
  };
  const Case cases[] = {
      {"TLS 1.3, every group", {"X25519MLKEM768:X25519:P-256:P-384", TLS1_3_VERSION}, "X25519MLKEM768"},
      {"TLS 1.3, the library's defaults and ours", {"", TLS1_3_VERSION}, "x25519"},
      {"TLS 1.3, X25519 only", {"X25519", TLS1_3_VERSION}, "x25519"},
      {"TLS 1.3, P-256 only", {"P-256", TLS1_3_VERSION}, "secp256r1"},
      {"TLS 1.2 only", {"X25519MLKEM768:X25519:P-256", TLS1_2_VERSION}, "x25519"},
  };
  for (const Case& c : cases) {
    test::LoopbackTlsServer server(c.options);
    EXPECT_EQ(fetch(server), CURLE_OK) << c.server;
    EXPECT_EQ(server.negotiated_groups(), std::vector<std::string>{c.group}) << c.server;
  }
}

}  // namespace
}  // namespace vorin
