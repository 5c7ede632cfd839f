// A whole TLS 1.3 handshake in this process (client and server joined by a memory pipe, the
// server's P-256 certificate checked against a throwaway authority, no session tickets), with
// the hybrid group X25519MLKEM768 beside the same handshake with X25519 alone, timed in turn
// in the same run. Both run on this thread alone, so each is timed by the thread's CPU clock,
// which other work on a shared machine does not stretch. Counters: CPU microseconds per
// handshake of each and "ratio" (hybrid / X25519; the goal is at most 1.15).

#include <benchmark/benchmark.h>

#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <time.h>

#include "platform/tls/hybrid_key_exchange.hpp"
#include "platform/tls/keccak.hpp"
#include "platform/tls/tls_provider.hpp"
#include "support/throwaway_certificates.hpp"

namespace {

template <class F>
double cpu_seconds_of(F&& f) {
  timespec start{}, end{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
  f();
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
  return static_cast<double>(end.tv_sec - start.tv_sec) + static_cast<double>(end.tv_nsec - start.tv_nsec) * 1e-9;
}

struct Contexts {
  SSL_CTX* server = nullptr;
  SSL_CTX* hybrid_client = nullptr;
  SSL_CTX* x25519_client = nullptr;

  Contexts() {
    vorin::ensure_tls_provider();
    vorin::test::ThrowawayCertificates certs;
    server = SSL_CTX_new(TLS_server_method());
    SSL_CTX_set_min_proto_version(server, TLS1_3_VERSION);
    SSL_CTX_set1_groups_list(server, std::string(vorin::tls_key_exchange_groups()).c_str());
    SSL_CTX_use_certificate(server, certs.server_cert);
    SSL_CTX_use_PrivateKey(server, certs.server_key);
    SSL_CTX_set_num_tickets(server, 0);
    hybrid_client = client(certs, "X25519MLKEM768");
    x25519_client = client(certs, "X25519");
  }
  ~Contexts() {
    SSL_CTX_free(server);
    SSL_CTX_free(hybrid_client);
    SSL_CTX_free(x25519_client);
  }

  static SSL_CTX* client(const vorin::test::ThrowawayCertificates& certs, const char* groups) {
    SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
    SSL_CTX_set_min_proto_version(ctx, TLS1_3_VERSION);
    SSL_CTX_set1_groups_list(ctx, groups);
    X509_STORE_add_cert(SSL_CTX_get_cert_store(ctx), certs.ca_cert);
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_session_cache_mode(ctx, SSL_SESS_CACHE_OFF);
    return ctx;
  }
};

// One full handshake; false when it did not finish or settled on another group than `group`
// (so that neither arm is timed doing something else, say a second hello).
bool handshake(SSL_CTX* client_ctx, SSL_CTX* server_ctx, const char* group) {
  SSL* client = SSL_new(client_ctx);
  SSL* server = SSL_new(server_ctx);
  BIO *client_end = nullptr, *server_end = nullptr;
  BIO_new_bio_pair(&client_end, 0, &server_end, 0);
  SSL_set_bio(client, client_end, client_end);
  SSL_set_bio(server, server_end, server_end);
  SSL_set_connect_state(client);
  SSL_set_accept_state(server);
  bool client_done = false, server_done = false;
  for (int step = 0; step < 20 && !(client_done && server_done); ++step) {
    if (!client_done) client_done = SSL_do_handshake(client) == 1;
    if (!server_done) server_done = SSL_do_handshake(server) == 1;
  }
  const char* agreed = client_done && server_done ? SSL_group_to_name(server, SSL_get_negotiated_group(server)) : nullptr;
  const bool as_asked = agreed != nullptr && OPENSSL_strcasecmp(agreed, group) == 0;
  SSL_free(client);
  SSL_free(server);
  return as_asked;
}

void BM_TlsHandshakeHybridVsX25519(benchmark::State& state) {
  static Contexts contexts;
  double hybrid_seconds = 0;
  double x25519_seconds = 0;
  bool ok = true;
  for (auto _ : state) {
    hybrid_seconds += cpu_seconds_of([&] { ok = handshake(contexts.hybrid_client, contexts.server, "X25519MLKEM768") && ok; });
    x25519_seconds += cpu_seconds_of([&] { ok = handshake(contexts.x25519_client, contexts.server, "X25519") && ok; });
  }
  if (!ok) {
    state.SkipWithError("a handshake did not finish with the group asked for");
    return;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["hybrid_us"] = hybrid_seconds / n * 1e6;
  state.counters["x25519_us"] = x25519_seconds / n * 1e6;
  state.counters["ratio"] = hybrid_seconds / x25519_seconds;
}

// Where the hybrid handshake's extra time goes: the exchange alone (client start, server
// answer, client completion), beside the X25519 part of it by itself.
void BM_HybridExchangeAloneVsItsX25519Part(benchmark::State& state) {
  vorin::ensure_tls_provider();
  double hybrid_seconds = 0;
  double x25519_seconds = 0;
  std::array<std::uint8_t, vorin::kHybridServerShareSize> server_share;
  std::array<std::uint8_t, vorin::kHybridSecretSize> server_secret, client_secret;
  for (auto _ : state) {
    hybrid_seconds += cpu_seconds_of([&] {
      auto client = vorin::hybrid_kx_start();
      (void)vorin::hybrid_kx_start_and_complete((*client)->key_share, server_share, server_secret);
      (void)vorin::hybrid_kx_complete(**client, server_share, client_secret);
    });
    x25519_seconds += cpu_seconds_of([&] {
      vorin::X25519Key client, server;
      std::array<std::uint8_t, vorin::kX25519Size> secret;
      (void)vorin::x25519_new_key(client);
      (void)vorin::x25519_new_key(server);
      (void)vorin::x25519_shared_secret(server, client.public_key, secret);
      (void)vorin::x25519_shared_secret(client, server.public_key, secret);
    });
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["hybrid_us"] = hybrid_seconds / n * 1e6;
  state.counters["x25519_us"] = x25519_seconds / n * 1e6;
  state.counters["ratio"] = hybrid_seconds / x25519_seconds;
}

// Our Keccak-f[1600] beside the TLS library's, both as a long SHAKE128 output (64 blocks, so
// that a call's overhead is spread thin). Counters: nanoseconds per permutation of each and
// "ratio" (ours / the library's).
void BM_KeccakPermutationVsLibrary(benchmark::State& state) {
  constexpr std::size_t kBlocks = 64;
  std::array<std::uint8_t, 168 * kBlocks> out{};
  std::array<std::uint8_t, 34> seed{};
  EVP_MD* shake = EVP_MD_fetch(nullptr, "SHAKE128", nullptr);
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  double ours_seconds = 0;
  double library_seconds = 0;
  for (auto _ : state) {
    ours_seconds += cpu_seconds_of([&] {
      vorin::KeccakSponge xof = vorin::shake128();
      xof.absorb(seed);
      xof.squeeze(out);
    });
    benchmark::DoNotOptimize(out.data());
    library_seconds += cpu_seconds_of([&] {
      EVP_DigestInit_ex(ctx, shake, nullptr);
      EVP_DigestUpdate(ctx, seed.data(), seed.size());
      EVP_DigestFinalXOF(ctx, out.data(), out.size());
    });
    benchmark::DoNotOptimize(out.data());
  }
  EVP_MD_CTX_free(ctx);
  EVP_MD_free(shake);
  const double permutations = static_cast<double>(state.iterations()) * kBlocks;
  state.counters["ours_ns"] = ours_seconds / permutations * 1e9;
  state.counters["library_ns"] = library_seconds / permutations * 1e9;
  state.counters["ratio"] = ours_seconds / library_seconds;
}

}  // namespace

BENCHMARK(BM_TlsHandshakeHybridVsX25519)->MinTime(2.0);
BENCHMARK(BM_HybridExchangeAloneVsItsX25519Part);
BENCHMARK(BM_KeccakPermutationVsLibrary);
BENCHMARK_MAIN();
