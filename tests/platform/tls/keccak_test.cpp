/*
 * Compares the SHA-3 and SHAKE functions with the TLS library's digests of the same input.
 * pattern() makes the input, openssl_digest() the expected bytes, and hex_of() turns both sides
 * into text, so that a mismatch can be read. A sponge takes all its input before the first
 * squeeze. The last test uses a fixed value instead, so it does not depend on the library.
 */
#include "platform/tls/keccak.hpp"

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <vector>

#include "tls_test_bytes.hpp"

namespace vorin {
namespace {

// For a fixed-length digest `out_len` must be its full size: EVP_DigestFinal_ex is not told how
// large the buffer is.
std::vector<std::uint8_t> openssl_digest(const char* name, std::span<const std::uint8_t> in, std::size_t out_len) {
  std::vector<std::uint8_t> out(out_len);
  EVP_MD* md = EVP_MD_fetch(nullptr, name, nullptr);
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  EXPECT_EQ(EVP_DigestInit_ex(ctx, md, nullptr), 1);
  EXPECT_EQ(EVP_DigestUpdate(ctx, in.data(), in.size()), 1);
  if (EVP_MD_get_flags(md) & EVP_MD_FLAG_XOF)
    EXPECT_EQ(EVP_DigestFinalXOF(ctx, out.data(), out.size()), 1);
  else
    EXPECT_EQ(EVP_DigestFinal_ex(ctx, out.data(), nullptr), 1);
  EVP_MD_CTX_free(ctx);
  EVP_MD_free(md);
  return out;
}

// The values wrap at 256 and repeat only every 256 bytes, so neighbouring blocks differ at each of
// the rates and a block lost or taken twice would show.
std::vector<std::uint8_t> pattern(std::size_t n) {
  std::vector<std::uint8_t> bytes(n);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return bytes;
}

// Input lengths around each rate (72, 136, 168 bytes) and its multiples, where padding
// lands in the last byte of a block or spills into a new one.
const std::size_t kLengths[] = {0, 1, 71, 72, 73, 135, 136, 137, 167, 168, 169, 335, 336, 337, 1000};

TEST(Keccak, Sha3AgreesWithTheTlsLibraryAtRateBoundaries) {
  for (std::size_t n : kLengths) {
    auto in = pattern(n);
    auto ours256 = sha3_256(in);
    EXPECT_EQ(hex_of(ours256), hex_of(openssl_digest("SHA3-256", in, 32))) << n;
    auto ours512 = sha3_512(in);
    EXPECT_EQ(hex_of(ours512), hex_of(openssl_digest("SHA3-512", in, 64))) << n;
  }
}

TEST(Keccak, ShakeAgreesWithTheTlsLibraryAtRateBoundaries) {
  struct Case {
    const char* name;
    KeccakSponge (*make)();
  };
  for (Case c : {Case{"SHAKE128", &shake128}, Case{"SHAKE256", &shake256}}) {
    for (std::size_t n : kLengths) {
      auto in = pattern(n);
      for (std::size_t out_len : {1u, 136u, 168u, 337u, 1000u}) {
        KeccakSponge sponge = c.make();
        // Absorbed in two pieces, squeezed in uneven pieces: the stream must not change.
        sponge.absorb(std::span(in).first(n / 3));
        sponge.absorb(std::span(in).subspan(n / 3));
        std::vector<std::uint8_t> out(out_len);
        std::size_t at = 0;
        // Pieces of 1, 4, 13, 40, 121 and so on, the last cut to fit. The piece of 121 runs from
        // offset 58 to 179 and so crosses the block ends at 136 and 168.
        for (std::size_t piece = 1; at < out_len; piece = piece * 3 + 1) {
          std::size_t take = std::min(piece, out_len - at);
          sponge.squeeze(std::span(out).subspan(at, take));
          at += take;
        }
        EXPECT_EQ(hex_of(out), hex_of(openssl_digest(c.name, in, out_len))) << c.name << " " << n << " " << out_len;
      }
    }
  }
}

TEST(Keccak, ShakeOfNothingStartsAsPublished) {
  KeccakSponge sponge = shake128();
  std::array<std::uint8_t, 16> out;
  sponge.squeeze(out);
  EXPECT_EQ(hex_of(out), "7f9c2ba4e88f827d616045507605853e");
}

}  // namespace
}  // namespace vorin
