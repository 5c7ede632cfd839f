// A TLS server of this process given a hybrid share whose encapsulation key fails its check:
// the client's real ClientHello with one coefficient of its key share raised to q or above.
// The server ends the handshake with an illegal_parameter alert; the untouched hello goes on.

#include <gtest/gtest.h>

#include <openssl/ssl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/tls/tls_provider.hpp"
#include "support/throwaway_certificates.hpp"

namespace vorin {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes drain(BIO* bio) {
  Bytes out(static_cast<std::size_t>(BIO_ctrl_pending(bio)));
  if (!out.empty()) BIO_read(bio, out.data(), static_cast<int>(out.size()));
  return out;
}

// What the server answers to the client's first flight, after `change` has had its way with it.
Bytes server_answer(void (*change)(Bytes&)) {
  ensure_tls_provider();
  test::ThrowawayCertificates certs;
  SSL_CTX* server_ctx = SSL_CTX_new(TLS_server_method());
  SSL_CTX_set1_groups_list(server_ctx, std::string(tls_key_exchange_groups()).c_str());
  SSL_CTX_use_certificate(server_ctx, certs.server_cert);
  SSL_CTX_use_PrivateKey(server_ctx, certs.server_key);
  SSL_CTX* client_ctx = SSL_CTX_new(TLS_client_method());
  SSL_CTX_set1_groups_list(client_ctx, std::string(tls_key_exchange_groups()).c_str());

  SSL* client = SSL_new(client_ctx);
  SSL_set_bio(client, BIO_new(BIO_s_mem()), BIO_new(BIO_s_mem()));
  SSL_set_connect_state(client);
  SSL_do_handshake(client);
  Bytes hello = drain(SSL_get_wbio(client));
  change(hello);

  SSL* server = SSL_new(server_ctx);
  BIO* server_in = BIO_new(BIO_s_mem());
  BIO_write(server_in, hello.data(), static_cast<int>(hello.size()));
  SSL_set_bio(server, server_in, BIO_new(BIO_s_mem()));
  SSL_set_accept_state(server);
  SSL_do_handshake(server);
  Bytes answer = drain(SSL_get_wbio(server));

  SSL_free(client);
  SSL_free(server);
  SSL_CTX_free(client_ctx);
  SSL_CTX_free(server_ctx);
  return answer;
}

// The hybrid entry of the key share: group 0x11EC, length 1,216, then the share.
std::size_t hybrid_share_at(const Bytes& hello) {
  const std::uint8_t entry[] = {0x11, 0xEC, 0x04, 0xC0};
  auto found = std::search(hello.begin(), hello.end(), std::begin(entry), std::end(entry));
  return found == hello.end() ? 0 : static_cast<std::size_t>(found - hello.begin()) + 4;
}

TEST(HybridKeyShare, ServerAnswersAKeyThatFailsItsCheckWithIllegalParameter) {
  Bytes refused = server_answer([](Bytes& hello) {
    std::size_t at = hybrid_share_at(hello);
    ASSERT_NE(at, 0u);
    hello[at] = 0xFF;  // the first coefficient becomes 4,095
    hello[at + 1] |= 0x0F;
  });
  // One plaintext alert record: fatal (2), illegal_parameter (47).
  EXPECT_EQ(refused, (Bytes{0x15, 0x03, 0x03, 0x00, 0x02, 0x02, 0x2F}));

  Bytes taken = server_answer([](Bytes& hello) { ASSERT_NE(hybrid_share_at(hello), 0u); });
  ASSERT_GT(taken.size(), 5u);
  EXPECT_EQ(taken[0], 0x16);  // a handshake record: the ServerHello
}

}  // namespace
}  // namespace vorin
