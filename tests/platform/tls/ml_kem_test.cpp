#include "platform/tls/ml_kem.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/tls/keccak.hpp"
#include "tls_test_bytes.hpp"

namespace vorin {
namespace {

// The accumulated vectors for FIPS 203: every input drawn from one SHAKE-128 stream of the
// empty input (d, z, m and a random ciphertext per round), every output (ek, dk, the
// ciphertext, its secret, the random ciphertext's rejection secret) absorbed into another.
// The ciphertext made is decapsulated with the matrix kept from key generation, the random
// one with the matrix drawn again.
TEST(MlKem768, TenThousandAccumulatedRoundsGiveThePublishedDigest) {
  KeccakSponge draws = shake128();
  KeccakSponge outputs = shake128();
  std::array<std::uint8_t, kMlKemSeedSize> d, z, m;
  std::array<std::uint8_t, kMlKemEncapsulationKeySize> ek;
  std::array<std::uint8_t, kMlKemDecapsulationKeySize> dk;
  std::array<std::uint8_t, kMlKemCiphertextSize> ct, random_ct;
  std::array<std::uint8_t, kMlKemSecretSize> k, k_again, k_rejected;
  MlKemMatrix matrix;
  int mismatches = 0;
  for (int round = 0; round < 10000; ++round) {
    draws.squeeze(d);
    draws.squeeze(z);
    draws.squeeze(m);
    draws.squeeze(random_ct);
    ml_kem_keygen(d, z, ek, dk, &matrix);
    ASSERT_TRUE(ml_kem_encapsulation_key_valid(ek));
    ml_kem_encapsulate(ek, m, ct, k);
    ml_kem_decapsulate(dk, ct, k_again, &matrix);
    mismatches += k != k_again;
    ml_kem_decapsulate(dk, random_ct, k_rejected);
    outputs.absorb(ek);
    outputs.absorb(dk);
    outputs.absorb(ct);
    outputs.absorb(k);
    outputs.absorb(k_rejected);
  }
  EXPECT_EQ(mismatches, 0);
  std::array<std::uint8_t, 32> digest;
  outputs.squeeze(digest);
  EXPECT_EQ(hex_of(digest), "f959d18d3d1180121433bf0e05f11e7908cf9d03edc150b2b07cb90bef5bc1c1");
}

TEST(MlKem768, EncapsulationKeyCheckRefusesCoefficientsFromQUp) {
  std::array<std::uint8_t, kMlKemSeedSize> d{}, z{};
  std::array<std::uint8_t, kMlKemEncapsulationKeySize> ek;
  std::array<std::uint8_t, kMlKemDecapsulationKeySize> dk;
  ml_kem_keygen(d, z, ek, dk);
  ASSERT_TRUE(ml_kem_encapsulation_key_valid(ek));
  // The first coefficient is the low 12 bits of bytes 0 and 1, the second the high 12 bits of
  // bytes 1 and 2; the last of the 768 ends at byte 1,151. Bytes from 1,152 on are the seed.
  struct Case {
    std::size_t at;
    bool high;
    std::uint32_t value;
    bool valid;
  };
  for (Case c : {Case{0, false, 3328, true}, Case{0, false, 3329, false}, Case{0, false, 4095, false},
                 Case{0, true, 3329, false}, Case{1149, true, 3329, false}, Case{1149, true, 3328, true}}) {
    auto bad = ek;
    if (!c.high) {
      bad[c.at] = static_cast<std::uint8_t>(c.value);
      bad[c.at + 1] = static_cast<std::uint8_t>((bad[c.at + 1] & 0xF0) | (c.value >> 8));
    } else {
      bad[c.at + 1] = static_cast<std::uint8_t>((bad[c.at + 1] & 0x0F) | ((c.value & 0x0F) << 4));
      bad[c.at + 2] = static_cast<std::uint8_t>(c.value >> 4);
    }
    EXPECT_EQ(ml_kem_encapsulation_key_valid(bad), c.valid) << c.at << " " << c.high << " " << c.value;
  }
  for (std::size_t size : {0u, 1183u, 1185u})
    EXPECT_FALSE(ml_kem_encapsulation_key_valid(std::vector<std::uint8_t>(size))) << size;
  auto seed_bits = ek;
  seed_bits[1152] = 0xFF;
  seed_bits[1183] = 0xFF;
  EXPECT_TRUE(ml_kem_encapsulation_key_valid(seed_bits));
}

}  // namespace
}  // namespace vorin
