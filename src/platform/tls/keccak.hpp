#pragma once
// Keccak-f[1600] and its sponge, as SHA3-256, SHA3-512, SHAKE128 and SHAKE256. The sponge
// squeezes incrementally: output may be read in pieces of any size, and the pieces join to
// the same stream as one long read (the TLS library's SHAKE cannot do that).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vorin {

class KeccakSponge {
 public:
  // `rate` in bytes (168 for SHAKE128, 136 for SHAKE256 and SHA3-256, 72 for SHA3-512);
  // `suffix` the domain bits with the first padding bit (0x1F for SHAKE, 0x06 for SHA3).
  KeccakSponge(std::size_t rate, std::uint8_t suffix);
  ~KeccakSponge();
  KeccakSponge(const KeccakSponge&) = default;
  KeccakSponge& operator=(const KeccakSponge&) = default;

  // Input; only before the first squeeze.
  void absorb(std::span<const std::uint8_t> bytes);
  // The next `out.size()` bytes of output.
  void squeeze(std::span<std::uint8_t> out);

 private:
  void pad_and_switch();

  std::array<std::uint64_t, 25> state_{};
  std::size_t rate_;
  std::size_t position_ = 0;  // within the current block of `rate_` bytes
  std::uint8_t suffix_;
  bool squeezing_ = false;
};

KeccakSponge shake128();
KeccakSponge shake256();

std::array<std::uint8_t, 32> sha3_256(std::span<const std::uint8_t> bytes);
// SHA3-512 of the concatenation of two inputs.
std::array<std::uint8_t, 64> sha3_512(std::span<const std::uint8_t> first,
                                      std::span<const std::uint8_t> second = {});

// The permutation itself, on 25 lanes.
void keccak_f1600(std::array<std::uint64_t, 25>& lanes);

}  // namespace vorin
