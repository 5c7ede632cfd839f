// ML-KEM-768 on arbitrary bytes, as a peer could send them: a ciphertext (the first 1,088
// bytes, short input padded with zeros) decapsulated with a fixed key, with the key's kept
// matrix and with the matrix drawn again, must give one secret and never fail; the bytes as
// a client's share are checked, and a share that passes takes an encapsulation.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/tls/hybrid_key_exchange.hpp"
#include "platform/tls/ml_kem.hpp"

namespace {

struct FixedKey {
  std::array<std::uint8_t, vorin::kMlKemEncapsulationKeySize> ek;
  std::array<std::uint8_t, vorin::kMlKemDecapsulationKeySize> dk;
  vorin::MlKemMatrix matrix;
  FixedKey() {
    std::array<std::uint8_t, vorin::kMlKemSeedSize> d{}, z{};
    d.fill(0x5A);
    z.fill(0xA5);
    vorin::ml_kem_keygen(d, z, ek, dk, &matrix);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorin;
  static const FixedKey key;
  const std::span<const std::uint8_t> bytes(data, size);

  std::array<std::uint8_t, kMlKemCiphertextSize> ciphertext{};
  std::copy_n(data, std::min(size, ciphertext.size()), ciphertext.begin());
  std::array<std::uint8_t, kMlKemSecretSize> kept_matrix, drawn_matrix;
  ml_kem_decapsulate(key.dk, ciphertext, kept_matrix, &key.matrix);
  ml_kem_decapsulate(key.dk, ciphertext, drawn_matrix);
  if (kept_matrix != drawn_matrix) __builtin_trap();

  if (hybrid_client_share_valid(bytes)) {
    if (size != kHybridClientShareSize) __builtin_trap();
    std::array<std::uint8_t, kMlKemSeedSize> m{};
    std::array<std::uint8_t, kMlKemCiphertextSize> out;
    std::array<std::uint8_t, kMlKemSecretSize> secret;
    ml_kem_encapsulate(bytes.first<kMlKemEncapsulationKeySize>(), m, out, secret);
  }
  return 0;
}
