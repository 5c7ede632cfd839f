#pragma once
// A console reporter that ends the run with one line: the measured benchmark's
// time as a ratio to the baseline's, both taken in this run. With repetitions
// the medians are compared.

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vorin::bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // One measured benchmark against its baseline.
  struct Pair {
    std::string baseline, measured, label, goal;
    double base = 0, value = 0;
  };

  RatioReporter(std::string baseline, std::string measured, std::string label, std::string goal)
      : pairs_{Pair{std::move(baseline), std::move(measured), std::move(label), std::move(goal)}} {}
  // Several pairs, one closing line each.
  explicit RatioReporter(std::vector<Pair> pairs) : pairs_(std::move(pairs)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      const std::string& name = run.run_name.function_name;
      for (Pair& pair : pairs_) {
        if (name == pair.baseline) pair.base = run.GetAdjustedRealTime();
        if (name == pair.measured) pair.value = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const Pair& pair : pairs_) {
      if (pair.base <= 0 || pair.value <= 0) continue;
      std::ostringstream line;
      line << pair.measured << " median " << pair.value << " ms; ratio " << pair.label << ": "
           << pair.value / pair.base << " (goal: " << pair.goal << ")\n";
      GetOutputStream() << line.str();
    }
  }

 private:
  std::vector<Pair> pairs_;
};

// Runs the benchmarks of the program with the ratio reporter.
inline int run_with_ratio(int argc, char** argv, RatioReporter reporter) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace vorin::bench
