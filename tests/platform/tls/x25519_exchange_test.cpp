// Our X25519 against the TLS library's: the same public key for the same secret and the same
// shared secret either way round, and a peer's point of small order refused.

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <array>
#include <memory>

#include "platform/tls/x25519_exchange.hpp"
#include "platform/tls/tls_test_bytes.hpp"

namespace vorin {
namespace {

using Bytes32 = std::array<std::uint8_t, kX25519Size>;

struct PkeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;

// The sum wraps at 256: filled(0x80, 7) ends in 128 + 217 - 256 = 89. A step of 0 repeats one
// byte.
Bytes32 filled(std::uint8_t first, std::uint8_t step) {
  Bytes32 out;
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(first + step * i);
  return out;
}

Bytes32 library_public(EVP_PKEY* key) {
  Bytes32 out{};
  // Goes in as the room in `out` and comes back as the bytes written.
  std::size_t length = out.size();
  EXPECT_EQ(EVP_PKEY_get_raw_public_key(key, out.data(), &length), 1);
  return out;
}

// The reference side of the exchange. The peer is built from the raw public key alone, and
// derive_init has to come before the peer is set.
Bytes32 library_shared(EVP_PKEY* own, const Bytes32& peer_public) {
  Pkey peer(EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, peer_public.data(), peer_public.size()));
  std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new(own, nullptr), &EVP_PKEY_CTX_free);
  Bytes32 out{};
  std::size_t length = out.size();
  EXPECT_EQ(EVP_PKEY_derive_init(ctx.get()), 1);
  EXPECT_EQ(EVP_PKEY_derive_set_peer(ctx.get(), peer.get()), 1);
  EXPECT_EQ(EVP_PKEY_derive(ctx.get(), out.data(), &length), 1);
  return out;
}

TEST(X25519Exchange, AgreesWithTheTlsLibrary) {
  // Secrets with the bits that clamping clears set, and one with them clear.
  const Bytes32 secrets[] = {filled(0x00, 1), filled(0xFF, 0), filled(0x80, 7), filled(0x40, 0)};
  for (const Bytes32& secret : secrets) {
    SCOPED_TRACE(hex_of(secret));
    X25519Key ours;
    // Clamping clears the low three bits of byte 0 and the top bit of byte 31, and sets the bit
    // below that. All 0xFF thus becomes 0xF8 at the front and 0x7F at the end, while all 0x40
    // stays as it is.
    x25519_key_from_secret(ours, secret);
    Pkey theirs(EVP_PKEY_new_raw_private_key(EVP_PKEY_X25519, nullptr, secret.data(), secret.size()));
    ASSERT_TRUE(theirs);
    EXPECT_EQ(hex_of(ours.public_key), hex_of(library_public(theirs.get())));

    Pkey peer(EVP_PKEY_Q_keygen(nullptr, nullptr, "X25519"));
    ASSERT_TRUE(peer);
    Bytes32 ours_shared;
    ASSERT_TRUE(x25519_shared_secret(ours, library_public(peer.get()), ours_shared));
    // Each side uses its own secret with the other's public key, so the two agree only if both the
    // public key and the shared secret are computed as the library does.
    EXPECT_EQ(hex_of(ours_shared), hex_of(library_shared(peer.get(), ours.public_key)));
  }
}

TEST(X25519Exchange, FreshKeysAgreeAndDiffer) {
  X25519Key client, server;
  ASSERT_TRUE(x25519_new_key(client));
  ASSERT_TRUE(x25519_new_key(server));
  EXPECT_NE(client.public_key, server.public_key);
  Bytes32 client_shared, server_shared;
  ASSERT_TRUE(x25519_shared_secret(client, server.public_key, client_shared));
  ASSERT_TRUE(x25519_shared_secret(server, client.public_key, server_shared));
  EXPECT_EQ(client_shared, server_shared);
}

TEST(X25519Exchange, RefusesPointsOfSmallOrderAndWrongLengths) {
  X25519Key own;
  ASSERT_TRUE(x25519_new_key(own));
  // The points 0 and 1 have small order: a clamped secret is a multiple of 8, so the result is all
  // zeros whatever the own key is.
  Bytes32 zero{}, one{};
  one[0] = 1;
  Bytes32 shared;
  EXPECT_FALSE(x25519_shared_secret(own, zero, shared));
  EXPECT_FALSE(x25519_shared_secret(own, one, shared));
  // `shared` was declared without a value, so these zeros were written by the refused calls.
  EXPECT_EQ(shared, Bytes32{});
  // One byte short of a public key; the length is judged at run time and gives false like a bad
  // point.
  std::array<std::uint8_t, 31> short_share{};
  EXPECT_FALSE(x25519_shared_secret(own, short_share, shared));
}

TEST(X25519Exchange, WipeClearsTheSecret) {
  X25519Key key;
  ASSERT_TRUE(x25519_new_key(key));
  key.wipe();
  // Only the secret is compared; the test says nothing about the public key after a wipe.
  EXPECT_EQ(key.secret, Bytes32{});
}

}  // namespace
}  // namespace vorin
