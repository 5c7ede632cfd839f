// The YAML reader and writer against yaml-cpp's own loader and emitter on
// the same text, measured in the same run: counters "ratio" are our time
// divided by the baseline's.

#include <benchmark/benchmark.h>
#include <yaml-cpp/yaml.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/yaml/yaml_reader.hpp"
#include "platform/yaml/yaml_to_json.hpp"
#include "platform/yaml/yaml_writer.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// A timeline-like file of `events` events.
std::string timeline_text(int events) {
  std::string text = "events:\n";
  for (int i = 0; i < events; ++i) {
    const std::string n = std::to_string(i);
    // The title holds ": ", which a plain scalar may not contain, so it is quoted. The day is 1 +
    // i % 28, so event 27 falls on 28 and event 28 on 1 again; no day passes the end of June, and
    // none is padded to two digits.
    text += "- id: ev" + n + "\n  title: \"Event " + n + ": the storm\"\n  when: 1850-06-" +
            std::to_string(1 + i % 28) + "\n  participants: [c1, c2, c" + n +
            "]\n  notes: |-\n    A line of notes about what happened.\n    Another line.\n  is_memory: false\n";
  }
  return text;
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_ReadYamlToJson(benchmark::State& state) {
  const std::string text = timeline_text(static_cast<int>(state.range(0)));
  double ours = 0;
  double baseline = 0;
  for (auto _ : state) {
    // One reading of the clock, t1, ends our span and starts the baseline's, so nothing between
    // the two goes uncounted. The node, the value and the loaded tree live until the end of the
    // pass, after t2, so freeing them counts for neither side.
    const auto t0 = Clock::now();
    auto node = vorin::read_yaml(text);
    auto value = vorin::yaml_to_json(*node);
    benchmark::DoNotOptimize(value);
    const auto t1 = Clock::now();
    YAML::Node loaded = YAML::Load(text);
    benchmark::DoNotOptimize(loaded);
    const auto t2 = Clock::now();
    ours += seconds(t1 - t0);
    baseline += seconds(t2 - t1);
  }
  // A quotient of the summed times, not a mean of the passes' quotients: 3 ms against 6 ms in
  // total gives 0.5, and below 1 we are faster.
  state.counters["ratio"] = ours / baseline;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadYamlToJson)->Arg(100)->Arg(2000);

void BM_WriteYaml(benchmark::State& state) {
  const std::string text = timeline_text(static_cast<int>(state.range(0)));
  // Both inputs are built before the loop, so that only writing is timed.
  const nlohmann::json value = vorin::yaml_to_json(*vorin::read_yaml(text)).value();
  const YAML::Node loaded = YAML::Load(text);
  double ours = 0;
  double baseline = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    std::string written = vorin::yaml_block_mapping(value);
    benchmark::DoNotOptimize(written);
    const auto t1 = Clock::now();
    // An emitter adds to the text it already holds, so each pass needs a fresh one, and building
    // it is part of the baseline's time.
    YAML::Emitter emitter;
    emitter << loaded;
    benchmark::DoNotOptimize(emitter.c_str());
    const auto t2 = Clock::now();
    ours += seconds(t1 - t0);
    baseline += seconds(t2 - t1);
  }
  state.counters["ratio"] = ours / baseline;
}
BENCHMARK(BM_WriteYaml)->Arg(100)->Arg(2000);

}  // namespace

BENCHMARK_MAIN();
