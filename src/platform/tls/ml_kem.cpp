/*
 * Builds ML-KEM-768 from a public-key encryption of 32-byte messages. Key generation expands one
 * seed into the matrix, the secret and the noise, and packs everything decapsulation needs into
 * `dk`. Encapsulation derives the shared secret and the encryption coins from the message and the
 * key's hash, so encryption is deterministic. Decapsulation relies on that: it decrypts, encrypts
 * again with the derived coins and compares the ciphertexts. Products are taken in the transformed
 * (NTT) domain, and the keys store their vectors in that form.
 */
#include "platform/tls/ml_kem.hpp"

#include <algorithm>

#include <openssl/crypto.h>

#include "platform/tls/keccak.hpp"
#include "platform/tls/ml_kem_encoding.hpp"
#include "platform/tls/ml_kem_ring.hpp"

namespace vorin {

namespace {

using namespace ml_kem_detail;

constexpr int kK = 3;
constexpr int kDu = 10;
constexpr int kDv = 4;
constexpr std::size_t kPolyBytes = 384;
constexpr std::size_t kVectorBytes = kK * kPolyBytes;  // 1,152
// The other 128 bytes of the 1,088 hold v: 256 coefficients of 4 bits.
constexpr std::size_t kU = kK * 32 * kDu;               // 960 bytes of the ciphertext

using Vector = std::array<Poly, kK>;
using Matrix = MlKemMatrix::Rows;
using Bytes = std::span<const std::uint8_t>;

// Pass the object itself: for a span or a pointer, `sizeof` would cover only the handle and leave
// the data in place.
template <class T>
void wipe(T& value) {
  OPENSSL_cleanse(&value, sizeof(value));
}

// Row i, column j holds the polynomial drawn from rho, j, i.
void expand_matrix(Matrix& a, std::span<const std::uint8_t, 32> rho) {
  for (int i = 0; i < kK; ++i)
    for (int j = 0; j < kK; ++j) sample_ntt(a[i][j], rho, static_cast<std::uint8_t>(j), static_cast<std::uint8_t>(i));
}

// A polynomial of 256 coefficients at d bits takes 32 * d bytes, so vector entry i starts at i *
// 32 * d.
void encode_vector(std::span<std::uint8_t> out, const Vector& v, int d) {
  for (int i = 0; i < kK; ++i) byte_encode(out.subspan(i * 32 * d, 32 * d), v[i], d);
}

void decode_vector(Vector& v, Bytes in, int d) {
  for (int i = 0; i < kK; ++i) byte_decode(v[i], in.subspan(i * 32 * d, 32 * d), d);
}

// K-PKE encryption of the 32-byte message under ek_pke, whose matrix is `a`, with the coins r.
void pke_encrypt(std::span<const std::uint8_t, kMlKemEncapsulationKeySize> ek, const Matrix& a, Bytes message,
                 std::span<const std::uint8_t, 32> r, std::span<std::uint8_t, kMlKemCiphertextSize> out) {
  Vector t;
  // t was encoded in transformed form by key generation, so it needs no ntt here.
  decode_vector(t, ek.first(kVectorBytes), 12);
  // Every draw from r needs its own index: y takes 0 to 2, e1 takes 3 to 5 and e2 takes 6. A
  // repeated index would give the same polynomial twice.
  std::uint8_t n = 0;
  Vector y, e1;
  Poly e2;
  for (auto& p : y) sample_cbd2(p, r, n++);
  for (auto& p : e1) sample_cbd2(p, r, n++);
  sample_cbd2(e2, r, n++);
  for (auto& p : y) ntt(p);

  // Starts at zero because multiply_ntt_add accumulates into its target.
  Vector u{};
  for (int i = 0; i < kK; ++i) {
    for (int j = 0; j < kK; ++j) multiply_ntt_add(u[i], a[j][i], y[j]);  // the transposed matrix
    inverse_ntt(u[i]);
    poly_add(u[i], e1[i]);
  }
  Poly mu;
  // Each message bit becomes a coefficient: 0 stays 0, and 1 becomes 1665, about half of q, as far
  // from 0 as possible so that it survives the noise.
  byte_decode(mu, message, 1);
  decompress(mu, 1);
  Poly v{};
  for (int j = 0; j < kK; ++j) multiply_ntt_add(v, t[j], y[j]);
  inverse_ntt(v);
  poly_add(v, e2);
  poly_add(v, mu);

  for (auto& p : u) compress(p, kDu);
  encode_vector(out.first(kU), u, kDu);
  compress(v, kDv);
  byte_encode(out.subspan(kU), v, kDv);
  wipe(y), wipe(e1), wipe(e2), wipe(mu), wipe(v), wipe(u);
}

void pke_decrypt(Bytes dk_pke, std::span<const std::uint8_t, kMlKemCiphertextSize> ct,
                 std::span<std::uint8_t, 32> message) {
  Vector u;
  decode_vector(u, ct.first(kU), kDu);
  // Decompression must come before the transform, since compression was applied to ordinary
  // coefficients.
  for (auto& p : u) decompress(p, kDu), ntt(p);
  Poly v;
  byte_decode(v, ct.subspan(kU), kDv);
  decompress(v, kDv);
  Vector s;
  decode_vector(s, dk_pke, 12);
  Poly w{};
  for (int i = 0; i < kK; ++i) multiply_ntt_add(w, s[i], u[i]);
  inverse_ntt(w);
  // v less s·u leaves the encoded message plus small noise.
  poly_sub(v, w);
  // Rounding to one bit removes the noise: coefficients from 833 to 2496 give 1, the rest give 0.
  compress(v, 1);
  byte_encode(message, v, 1);
  wipe(s), wipe(w), wipe(v);
}

// A value the compiler cannot see through, so that a mask is never turned into a branch.
std::uint8_t opaque(std::uint8_t value) {
  __asm__("" : "+r"(value));
  return value;
}

}  // namespace

void ml_kem_keygen(std::span<const std::uint8_t, kMlKemSeedSize> d, std::span<const std::uint8_t, kMlKemSeedSize> z,
                   std::span<std::uint8_t, kMlKemEncapsulationKeySize> ek,
                   std::span<std::uint8_t, kMlKemDecapsulationKeySize> dk, MlKemMatrix* matrix) {
  // The parameter k is hashed after d, so the same seed used with another k would give unrelated
  // keys.
  const std::uint8_t k = kK;
  auto rho_sigma = sha3_512(d, std::span<const std::uint8_t>(&k, 1));
  std::span<const std::uint8_t, 32> rho(rho_sigma.data(), 32);
  std::span<const std::uint8_t, 32> sigma(rho_sigma.data() + 32, 32);
  Matrix own;
  // Writes straight into the caller's matrix if there is one, which saves a copy.
  Matrix& a = matrix != nullptr ? matrix->rows : own;
  expand_matrix(a, rho);
  std::uint8_t n = 0;
  Vector s, e;
  // The index runs on from s (0 to 2) into e (3 to 5), keeping the six draws from sigma distinct.
  for (auto& p : s) sample_cbd2(p, sigma, n++), ntt(p);
  for (auto& p : e) sample_cbd2(p, sigma, n++), ntt(p);
  Vector t{};
  for (int i = 0; i < kK; ++i) {
    for (int j = 0; j < kK; ++j) multiply_ntt_add(t[i], a[i][j], s[j]);
    poly_add(t[i], e[i]);
  }
  encode_vector(ek.first(kVectorBytes), t, 12);
  std::copy(rho.begin(), rho.end(), ek.begin() + kVectorBytes);

  // dk = dk_pke || ek || H(ek) || z
  encode_vector(dk.first(kVectorBytes), s, 12);
  // `ek` must be complete by now, as it is both copied and hashed. The parts add up to 1,152 +
  // 1,184 + 32 + 32 = 2,400 bytes.
  std::copy(ek.begin(), ek.end(), dk.begin() + kVectorBytes);
  auto h = sha3_256(ek);
  std::copy(h.begin(), h.end(), dk.begin() + kVectorBytes + kMlKemEncapsulationKeySize);
  std::copy(z.begin(), z.end(), dk.begin() + kVectorBytes + kMlKemEncapsulationKeySize + 32);
  wipe(rho_sigma), wipe(s), wipe(e);
}

bool ml_kem_encapsulation_key_valid(std::span<const std::uint8_t> ek) {
  // The size test comes first because `first` requires at least that many bytes.
  return ek.size() == kMlKemEncapsulationKeySize && coefficients_below_q(ek.first(kVectorBytes));
}

void ml_kem_encapsulate(std::span<const std::uint8_t, kMlKemEncapsulationKeySize> ek,
                        std::span<const std::uint8_t, kMlKemSeedSize> m,
                        std::span<std::uint8_t, kMlKemCiphertextSize> ciphertext,
                        std::span<std::uint8_t, kMlKemSecretSize> secret) {
  auto h = sha3_256(ek);
  // The first half is the shared secret, the second the coins. Hashing in H(ek) ties both to this
  // key.
  auto k_r = sha3_512(m, h);
  Matrix a;
  expand_matrix(a, ek.subspan<kVectorBytes, 32>());
  pke_encrypt(ek, a, m, std::span<const std::uint8_t, 32>(k_r.data() + 32, 32), ciphertext);
  std::copy(k_r.begin(), k_r.begin() + 32, secret.begin());
  wipe(k_r);
}

void ml_kem_decapsulate(std::span<const std::uint8_t, kMlKemDecapsulationKeySize> dk,
                        std::span<const std::uint8_t, kMlKemCiphertextSize> ciphertext,
                        std::span<std::uint8_t, kMlKemSecretSize> secret, const MlKemMatrix* matrix) {
  auto dk_pke = dk.first(kVectorBytes);
  std::span<const std::uint8_t, kMlKemEncapsulationKeySize> ek(dk.data() + kVectorBytes, kMlKemEncapsulationKeySize);
  auto h = dk.subspan(kVectorBytes + kMlKemEncapsulationKeySize, 32);
  auto z = dk.subspan(kVectorBytes + kMlKemEncapsulationKeySize + 32, 32);

  std::array<std::uint8_t, 32> message;
  pke_decrypt(dk_pke, ciphertext, message);
  // Uses the H(ek) stored in `dk` instead of hashing the key again.
  auto k_r = sha3_512(message, h);
  std::array<std::uint8_t, kMlKemCiphertextSize> again;
  Matrix own;
  if (matrix == nullptr) expand_matrix(own, ek.subspan<kVectorBytes, 32>());
  pke_encrypt(ek, matrix != nullptr ? matrix->rows : own, message, std::span<const std::uint8_t, 32>(k_r.data() + 32, 32), again);

  // The rejection secret is computed for every ciphertext, so the work done does not reveal
  // whether the comparison failed. It depends on z and the ciphertext, so a repeated bad
  // ciphertext gives the same secret.
  KeccakSponge j = shake256();
  j.absorb(z);
  j.absorb(ciphertext);
  std::array<std::uint8_t, 32> rejection;
  j.squeeze(rejection);

  // 0xFF when the ciphertexts differ, 0 when they agree.
  std::uint8_t differ = CRYPTO_memcmp(again.data(), ciphertext.data(), again.size()) != 0;
  // Negating 1 gives 0xFF and negating 0 gives 0, which selects whole bytes below.
  std::uint8_t mask = opaque(static_cast<std::uint8_t>(-differ));
  for (std::size_t i = 0; i < kMlKemSecretSize; ++i)
    secret[i] = static_cast<std::uint8_t>((k_r[i] & ~mask) | (rejection[i] & mask));
  wipe(message), wipe(k_r), wipe(again), wipe(rejection);
}

}  // namespace vorin
