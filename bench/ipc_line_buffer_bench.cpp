// Cutting one long line fed in reads of 64 KB, as vorin-ipc reads its input:
// 16 MB against 4 MB in the same run. Counter: ratio_to_4mb, the time for the
// 16 MB line over the time for the 4 MB line (4 when reading is linear, 16 if
// every read looked again from the start of the line).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "commands/ipc/ipc_line_buffer.hpp"

namespace {

double seconds_to_cut(std::size_t size) {
  const std::string chunk(64 * 1024, 'a');
  const auto began = std::chrono::steady_clock::now();
  vorin::IpcLineBuffer buffer;
  for (std::size_t fed = 0; fed < size; fed += chunk.size()) {
    vorin::ipc_line_buffer_append(buffer, chunk);
    benchmark::DoNotOptimize(vorin::ipc_line_buffer_next(buffer));
  }
  vorin::ipc_line_buffer_append(buffer, "\n");
  benchmark::DoNotOptimize(vorin::ipc_line_buffer_next(buffer));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

void BM_IpcLongLine(benchmark::State& state) {
  double small = 0;
  double large = 0;
  for (auto _ : state) {
    small += seconds_to_cut(4u << 20);
    large += seconds_to_cut(16u << 20);
  }
  state.counters["ratio_to_4mb"] = large / small;
}
BENCHMARK(BM_IpcLongLine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
