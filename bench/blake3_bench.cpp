// BLAKE3 throughput on 1 MiB inputs beside libsodium's BLAKE2b, timed in the
// same run: with the chunk hasher chosen for this processor, then with each
// slower one. Counters: each hash's GB/s and "ratio" (BLAKE3 / BLAKE2b; above 1
// means BLAKE3 is faster).

#include <benchmark/benchmark.h>
#include <sodium.h>

#include <string>

#include "platform/blake3/blake3.hpp"
#include "platform/blake3/blake3_dispatch.hpp"
#include "support/bench_timing.hpp"

namespace {

using vorin::bench::seconds_of;

// Both hashes run over the same input in every iteration, one straight after the other, so a slow
// spell of the machine tends to fall on both sums.
void run(benchmark::State& state, vorin::blake3_detail::HashManyFn hash_many) {
  // Only a negative result is a failure: libsodium answers 1 when it is already started, as on a
  // second run in one process.
  if (sodium_init() < 0) {
    state.SkipWithError("libsodium did not start");
    return;
  }
  const std::string input = vorin::bench::pseudo_random_bytes(1 << 20);
  double blake3_seconds = 0;
  double blake2b_seconds = 0;
  for (auto _ : state) {
    blake3_seconds += seconds_of([&] {
      vorin::Blake3Hasher hasher;
      // Set before any input goes in, so that the whole input meets the chosen chunk hasher.
      hasher.use_hash_many(hash_many);
      hasher.update(input);
      auto out = hasher.finalize();
      benchmark::DoNotOptimize(out);
    });
    blake2b_seconds += seconds_of([&] {
      unsigned char out[32];
      crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(input.data()), input.size(),
                         nullptr, 0);
      benchmark::DoNotOptimize(out);
    });
  }
  const double bytes = static_cast<double>(input.size()) * static_cast<double>(state.iterations());
  state.counters["blake3_GBps"] = bytes / blake3_seconds / 1e9;
  state.counters["blake2b_GBps"] = bytes / blake2b_seconds / 1e9;
  // Both sums cover the same bytes, so the seconds alone give the ratio: 0.2 s against 0.5 s is
  // 2.5.
  state.counters["ratio"] = blake2b_seconds / blake3_seconds;
  // Doubled because each iteration hashes the input twice, once with each algorithm.
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * 2);
}

void BM_Blake3VsBlake2b_1MiB(benchmark::State& state) { run(state, vorin::blake3_detail::best_hash_many()); }
void BM_Blake3Sse41VsBlake2b_1MiB(benchmark::State& state) {
  // Without this check, an older processor would stop the whole program at an illegal instruction.
  if (!vorin::blake3_detail::cpu_has_sse41()) {
    state.SkipWithError("no SSE4.1 on this processor");
    return;
  }
  run(state, vorin::blake3_detail::hash_many_sse41);
}
void BM_Blake3PortableVsBlake2b_1MiB(benchmark::State& state) {
  run(state, vorin::blake3_detail::hash_many_portable);
}

}  // namespace

BENCHMARK(BM_Blake3VsBlake2b_1MiB);
BENCHMARK(BM_Blake3Sse41VsBlake2b_1MiB);
BENCHMARK(BM_Blake3PortableVsBlake2b_1MiB);
BENCHMARK_MAIN();
