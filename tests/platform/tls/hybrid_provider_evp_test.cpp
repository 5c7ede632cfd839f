// The hybrid group as the TLS library uses it, through EVP: a client key made by key
// generation, a server key given the client's share, encapsulation and decapsulation; and
// the shares either side refuses.

#include <gtest/gtest.h>

#include <openssl/core_names.h>
#include <openssl/evp.h>

#include <memory>
#include <vector>

#include "platform/tls/hybrid_key_exchange.hpp"
#include "platform/tls/tls_provider.hpp"

namespace vorin {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Lets unique_ptr free the key on every way out, the early return of a failed ASSERT included.
struct PkeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using PkeyHandle = std::unique_ptr<EVP_PKEY, PkeyFree>;

struct CtxFree {
  void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
using CtxHandle = std::unique_ptr<EVP_PKEY_CTX, CtxFree>;

// As the TLS library makes them: a key pair for the client, parameters only for the server.
PkeyHandle generate(bool key_pair) {
  // Comes first, so that the lookup by name below can find what the provider registers.
  ensure_tls_provider();
  CtxHandle ctx(EVP_PKEY_CTX_new_from_name(nullptr, "X25519MLKEM768", nullptr));
  if (!ctx) return nullptr;
  // Compared with 1 because EVP calls report failure as 0 or as a negative number, which a plain
  // truth test would take for success.
  if ((key_pair ? EVP_PKEY_keygen_init(ctx.get()) : EVP_PKEY_paramgen_init(ctx.get())) != 1) return nullptr;
  if (EVP_PKEY_CTX_set_group_name(ctx.get(), "X25519MLKEM768") != 1) return nullptr;
  EVP_PKEY* key = nullptr;
  if ((key_pair ? EVP_PKEY_keygen(ctx.get(), &key) : EVP_PKEY_paramgen(ctx.get(), &key)) != 1) return nullptr;
  return PkeyHandle(key);
}

Bytes client_share(EVP_PKEY* key) {
  unsigned char* data = nullptr;
  // The library allocates this buffer and the caller owns it, so it is copied and then released
  // with OPENSSL_free.
  std::size_t length = EVP_PKEY_get1_encoded_public_key(key, &data);
  Bytes share(data, data + length);
  OPENSSL_free(data);
  return share;
}

// Makes a new server key for each share, so that one refusal cannot colour the next answer. A key
// that could not be made also gives false, so a test needs at least one share that is taken.
bool server_takes(const Bytes& share) {
  PkeyHandle server = generate(false);
  return server && EVP_PKEY_set1_encoded_public_key(server.get(), share.data(), share.size()) == 1;
}

// The server's answer to a share it took: {server share, secret}.
std::pair<Bytes, Bytes> encapsulate(const Bytes& share) {
  PkeyHandle server = generate(false);
  EXPECT_EQ(EVP_PKEY_set1_encoded_public_key(server.get(), share.data(), share.size()), 1);
  CtxHandle ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, server.get(), nullptr));
  EXPECT_EQ(EVP_PKEY_encapsulate_init(ctx.get(), nullptr), 1);
  std::size_t out_length = 0, secret_length = 0;
  // With null buffers the call only reports the two sizes; the second call does the work.
  EXPECT_EQ(EVP_PKEY_encapsulate(ctx.get(), nullptr, &out_length, nullptr, &secret_length), 1);
  Bytes out(out_length), secret(secret_length);
  EXPECT_EQ(EVP_PKEY_encapsulate(ctx.get(), out.data(), &out_length, secret.data(), &secret_length), 1);
  return {out, secret};
}

// The client's secret for a server share; empty when refused.
Bytes decapsulate(EVP_PKEY* client, const Bytes& server_share) {
  CtxHandle ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, client, nullptr));
  if (EVP_PKEY_decapsulate_init(ctx.get(), nullptr) != 1) return {};
  std::size_t length = 0;
  // A size query again, but already given the share. A refusal at either call gives the same empty
  // result.
  if (EVP_PKEY_decapsulate(ctx.get(), nullptr, &length, server_share.data(), server_share.size()) != 1) return {};
  Bytes secret(length);
  if (EVP_PKEY_decapsulate(ctx.get(), secret.data(), &length, server_share.data(), server_share.size()) != 1)
    return {};
  secret.resize(length);
  return secret;
}

// Sets the 12-bit coefficient `index` of the encapsulation key at the front of a share.
void set_coefficient(Bytes& share, std::size_t index, std::uint32_t value) {
  // Two coefficients share three bytes. Index 301 starts at 150 * 3 = 450 and, being odd, fills
  // the high half of byte 451 and all of byte 452. The masks below keep the half byte that belongs
  // to the neighbour. Index 767 with 3329 (0xD01) puts 1 in the high half of byte 1,150 and 0xD0
  // in byte 1,151, the last of the coefficients.
  std::size_t at = index / 2 * 3;
  if (index % 2 == 0) {
    share[at] = static_cast<std::uint8_t>(value);
    share[at + 1] = static_cast<std::uint8_t>((share[at + 1] & 0xF0) | (value >> 8));
  } else {
    share[at + 1] = static_cast<std::uint8_t>((share[at + 1] & 0x0F) | ((value & 0x0F) << 4));
    share[at + 2] = static_cast<std::uint8_t>(value >> 4);
  }
}

// The sizes are sums of an ML-KEM-768 part and a 32-byte X25519 part: 1,184 + 32 for the client
// share, 1,088 + 32 for the server share, 32 + 32 for the secret.
TEST(HybridProvider, ClientAndServerAgreeOnA64ByteSecret) {
  PkeyHandle client = generate(true);
  ASSERT_TRUE(client);
  Bytes share = client_share(client.get());
  ASSERT_EQ(share.size(), 1216u);
  auto [server_share, server_secret] = encapsulate(share);
  EXPECT_EQ(server_share.size(), 1120u);
  EXPECT_EQ(server_secret.size(), 64u);
  EXPECT_EQ(decapsulate(client.get(), server_share), server_secret);
}

TEST(HybridProvider, ServerRefusesBadClientShares) {
  PkeyHandle client = generate(true);
  const Bytes good = client_share(client.get());
  struct Case {
    const char* what;
    Bytes share;
    bool taken;
  };
  // Each case changes one coefficient in a fresh copy of the good share, so nothing else can be
  // the cause of a refusal. The limit is q = 3329: 3328 is the largest value taken.
  auto with = [&](std::size_t index, std::uint32_t value) {
    Bytes share = good;
    set_coefficient(share, index, value);
    return share;
  };
  // Both keep the good bytes and differ by one at the end, so only the length is wrong.
  Bytes shorter(good.begin(), good.end() - 1), longer = good;
  longer.push_back(0);
  const Case cases[] = {
      {"the share as made", good, true},
      {"1,215 bytes", shorter, false},
      {"1,217 bytes", longer, false},
      {"empty", {}, false},
      {"first coefficient 3328", with(0, 3328), true},
      {"first coefficient 3329", with(0, 3329), false},
      {"a middle coefficient 4095", with(301, 4095), false},
      {"the last coefficient 3329", with(767, 3329), false},
  };
  for (const Case& c : cases) EXPECT_EQ(server_takes(c.share), c.taken) << c.what;
}

TEST(HybridProvider, ClientRefusesServerSharesOfAnyOtherLength) {
  PkeyHandle client = generate(true);
  auto [server_share, secret] = encapsulate(client_share(client.get()));
  // Among these are the X25519 part's size (32), the ciphertext's alone (1,088), one byte either
  // side of the right 1,120, and the client share's size (1,216). resize cuts the good share or
  // pads it with 0x42.
  for (std::size_t length : {0u, 32u, 1088u, 1119u, 1121u, 1216u}) {
    Bytes share = server_share;
    share.resize(length, 0x42);
    EXPECT_TRUE(decapsulate(client.get(), share).empty()) << length;
  }
  // An X25519 part of all zeros is a point of small order: its secret is refused.
  Bytes low_order = server_share;
  // The ciphertext in the first 1,088 bytes stays good, so the refusal comes from the X25519 part.
  std::fill(low_order.begin() + 1088, low_order.end(), 0);
  EXPECT_TRUE(decapsulate(client.get(), low_order).empty());
}

TEST(HybridProvider, AChangedCiphertextGivesAnotherSecretNotAFailure) {
  PkeyHandle client = generate(true);
  auto [server_share, secret] = encapsulate(client_share(client.get()));
  // Byte 17 lies in the ciphertext. ML-KEM does not report a bad ciphertext: it returns another
  // secret, derived from a value kept in the decapsulation key. So the first 32 bytes change,
  // while the X25519 half, whose share is untouched, stays the same.
  server_share[17] ^= 0x01;
  Bytes rejected = decapsulate(client.get(), server_share);
  ASSERT_EQ(rejected.size(), 64u);
  EXPECT_NE(Bytes(rejected.begin(), rejected.begin() + 32), Bytes(secret.begin(), secret.begin() + 32));
  EXPECT_EQ(Bytes(rejected.begin() + 32, rejected.end()), Bytes(secret.begin() + 32, secret.end()));
}

// The secret is the ML-KEM secret, then the X25519 secret; the shares put the ML-KEM part first.
TEST(HybridKeyExchange, SharesAndSecretPutTheMlKemPartFirst) {
  ensure_tls_provider();
  auto exchange = hybrid_kx_start();
  ASSERT_TRUE(exchange.ok());
  HybridKeyExchange& client = **exchange;
  std::array<std::uint8_t, kHybridServerShareSize> server_share;
  std::array<std::uint8_t, kHybridSecretSize> server_secret, client_secret;
  ASSERT_TRUE(hybrid_kx_start_and_complete(client.key_share, server_share, server_secret).ok());

  // Both halves are worked out here with the single primitives, before hybrid_kx_complete, because
  // that call clears the keys they need.
  std::array<std::uint8_t, kMlKemSecretSize> ml_kem_part;
  ml_kem_decapsulate(client.decapsulation_key, std::span(server_share).first<kMlKemCiphertextSize>(), ml_kem_part);
  std::array<std::uint8_t, kX25519Size> x25519_part;
  ASSERT_TRUE(x25519_shared_secret(client.x25519, std::span(server_share).last<kX25519Size>(), x25519_part));
  EXPECT_TRUE(std::equal(client.x25519.public_key.begin(), client.x25519.public_key.end(), client.key_share.begin() + kMlKemEncapsulationKeySize));

  ASSERT_TRUE(hybrid_kx_complete(client, server_share, client_secret).ok());
  EXPECT_EQ(client_secret, server_secret);
  EXPECT_TRUE(std::equal(ml_kem_part.begin(), ml_kem_part.end(), server_secret.begin()));
  EXPECT_TRUE(std::equal(x25519_part.begin(), x25519_part.end(), server_secret.begin() + kMlKemSecretSize));
  // Completed once: the keys are gone.
  EXPECT_EQ(client.decapsulation_key, (std::array<std::uint8_t, kMlKemDecapsulationKeySize>{}));
  // The very share that worked a moment ago is now refused: a client state serves for one
  // completion.
  EXPECT_FALSE(hybrid_kx_complete(client, server_share, client_secret).ok());
}

}  // namespace
}  // namespace vorin
