#pragma once
// ML-KEM-768 (FIPS 203): key generation from the seeds d and z, encapsulation with the
// given 32 bytes of randomness, and decapsulation with implicit rejection. Callers draw the
// randomness; nothing here reads a random source. Secret intermediates are wiped.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vorin {

inline constexpr std::size_t kMlKemEncapsulationKeySize = 1184;
inline constexpr std::size_t kMlKemDecapsulationKeySize = 2400;
inline constexpr std::size_t kMlKemCiphertextSize = 1088;
inline constexpr std::size_t kMlKemSecretSize = 32;
inline constexpr std::size_t kMlKemSeedSize = 32;

// The public matrix of a key pair: nine polynomials that key generation draws from the key's
// seed and decapsulation would draw again. Whoever keeps a key for one decapsulation may
// keep its matrix too and save that work.
struct MlKemMatrix {
  using Rows = std::array<std::array<std::array<std::uint16_t, 256>, 3>, 3>;
  Rows rows;
};

// `matrix`, when given, receives the key's matrix.
void ml_kem_keygen(std::span<const std::uint8_t, kMlKemSeedSize> d,
                   std::span<const std::uint8_t, kMlKemSeedSize> z,
                   std::span<std::uint8_t, kMlKemEncapsulationKeySize> ek,
                   std::span<std::uint8_t, kMlKemDecapsulationKeySize> dk, MlKemMatrix* matrix = nullptr);

// The encapsulation key's input check: 1,184 bytes whose every coefficient is below q.
bool ml_kem_encapsulation_key_valid(std::span<const std::uint8_t> ek);

// Encapsulates to a key that passed the check, with `m` as the randomness.
void ml_kem_encapsulate(std::span<const std::uint8_t, kMlKemEncapsulationKeySize> ek,
                        std::span<const std::uint8_t, kMlKemSeedSize> m,
                        std::span<std::uint8_t, kMlKemCiphertextSize> ciphertext,
                        std::span<std::uint8_t, kMlKemSecretSize> secret);

// Never fails: a ciphertext that does not re-encrypt to itself gives the rejection secret,
// chosen without a branch on secret data. `matrix`: the key's own, from its generation.
void ml_kem_decapsulate(std::span<const std::uint8_t, kMlKemDecapsulationKeySize> dk,
                        std::span<const std::uint8_t, kMlKemCiphertextSize> ciphertext,
                        std::span<std::uint8_t, kMlKemSecretSize> secret, const MlKemMatrix* matrix = nullptr);

}  // namespace vorin
