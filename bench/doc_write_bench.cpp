// Saving a 10,000-word document in an open project of 2,000 documents (with
// VORIN_BENCH_LARGE=1 also ten times that), against one bare atomic write of the
// same bytes (temporary file, fsync, rename) in the same run; and rendering the
// binder tree of that project.
// Counters: ratio_to_bare_write (median over the bare write's median) and median_ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>

#include "core/editing/binder_operations.hpp"
#include "core/values/content_hash.hpp"
#include "core/editing/doc_operations.hpp"
#include "core/project/open_project.hpp"
#include "support/bare_write.hpp"
#include "support/project_generator.hpp"

namespace {

using vorin::Path;
using vorin::bench::median;

constexpr std::size_t kWordsPerDocument = 250;
constexpr std::size_t kLongWords = 10'000;
constexpr std::uint64_t kSeed = 20240612;

std::string long_body(char variant) {
  std::string body;
  for (std::size_t i = 0; i < kLongWords; ++i) {
    body += "word";
    body += std::to_string(i % 97);
    body += (i % 12 == 11) ? ".\n" : " ";
  }
  body += variant;
  body += '\n';
  return body;
}

struct Fixture {
  vorin::OpenProjectPtr project;
  std::string id;
  Path file;
  std::string text;  // the file as one save writes it
};

// One open project of each size, made when first asked for.
Fixture& fixture(std::size_t documents) {
  static std::map<std::size_t, std::unique_ptr<Fixture>> made;
  std::unique_ptr<Fixture>& slot = made[documents];
  if (!slot) {
    auto generated = vorin::bench::generate_project(
        std::filesystem::temp_directory_path() / ("vorin-doc-write-bench-" + std::to_string(documents)), documents,
        documents * kWordsPerDocument, 20, kSeed);
    slot = std::make_unique<Fixture>();
    Fixture& f = *slot;
    f.file = generated.root / generated.documents.front();
    auto opened = vorin::project_open(generated.root);
    if (!opened.ok()) std::abort();
    f.project = std::move(opened).value();
    {
      auto state = vorin::project_lock(*f.project);
      for (const auto& [id, node] : state->store.nodes)
        if (node.path == generated.documents.front()) f.id = id;
    }
    auto read = vorin::doc_read(*f.project, f.id);
    if (!read.ok()) std::abort();
    auto written = vorin::doc_write(*f.project, f.id, long_body('a'), read->hash);
    if (!written.ok()) std::abort();
    std::ifstream in(f.file, std::ios::binary);
    f.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return *slot;
}

std::size_t documents_of(const benchmark::State& state) { return static_cast<std::size_t>(state.range(0)); }

double time_bare_write(const Fixture& f) {
  return vorin::bench::time_bare_write(f.file.parent_path() / "bench-baseline.bin", f.text);
}

double bare_write_median(const Fixture& f) {
  std::vector<double> times;
  for (int i = 0; i < 31; ++i) times.push_back(time_bare_write(f));
  return median(times);
}

void report(benchmark::State& state, const Fixture& f, const std::vector<double>& times) {
  state.counters["median_ms"] = median(times) * 1e3;
  state.counters["ratio_to_bare_write"] = median(times) / bare_write_median(f);
}

void sizes(benchmark::internal::Benchmark* bench) {
  bench->Arg(2000);
  if (const char* large = std::getenv("VORIN_BENCH_LARGE"); large && std::string(large) == "1") bench->Arg(20000);
}

void BM_BareAtomicWrite(benchmark::State& state) {
  const Fixture& f = fixture(documents_of(state));
  std::vector<double> times;
  for (auto _ : state) times.push_back(time_bare_write(f));
  report(state, f, times);
}
BENCHMARK(BM_BareAtomicWrite)->Apply(sizes)->Unit(benchmark::kMillisecond);

// Every save changes the body, so each one writes. A bare write runs beside
// each save, so that both medians see the same load of the machine.
void BM_DocWrite(benchmark::State& state) {
  Fixture& f = fixture(documents_of(state));
  const std::string bodies[2] = {long_body('b'), long_body('a')};
  std::string base = vorin::content_hash(long_body('a'));
  std::vector<double> times;
  std::vector<double> bare;
  std::size_t round = 0;
  for (auto _ : state) {
    const std::string& body = bodies[round++ % 2];
    bare.push_back(time_bare_write(f));
    auto start = std::chrono::steady_clock::now();
    auto written = vorin::doc_write(*f.project, f.id, body, base);
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!written.ok() || !std::holds_alternative<vorin::WriteWritten>(written.value())) {
      state.SkipWithError("the save was not written");
      return;
    }
    base = std::get<vorin::WriteWritten>(written.value()).hash;
  }
  state.counters["median_ms"] = median(times) * 1e3;
  state.counters["ratio_to_bare_write"] = median(times) / median(bare);
}
BENCHMARK(BM_DocWrite)->Apply(sizes)->Unit(benchmark::kMillisecond);

void BM_BinderTree(benchmark::State& state) {
  Fixture& f = fixture(documents_of(state));
  std::vector<double> times;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    auto tree = vorin::binder_tree(*f.project);
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    benchmark::DoNotOptimize(tree);
  }
  report(state, f, times);
}
BENCHMARK(BM_BinderTree)->Apply(sizes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
