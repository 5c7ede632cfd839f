#pragma once
// A console reporter that ends the run with one line: the measured benchmark's
// time as a ratio to the baseline's, both taken in this run. With repetitions
// the medians are compared.

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <utility>

namespace vorin::bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter(std::string baseline, std::string measured, std::string label, std::string goal)
      : baseline_(std::move(baseline)), measured_(std::move(measured)), label_(std::move(label)), goal_(std::move(goal)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      const std::string& name = run.run_name.function_name;
      if (name == baseline_) base_ = run.GetAdjustedRealTime();
      if (name == measured_) value_ = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    if (base_ <= 0 || value_ <= 0) return;
    std::ostringstream line;
    line << measured_ << " median " << value_ << " ms; ratio " << label_ << ": " << value_ / base_ << " (goal: "
         << goal_ << ")\n";
    GetOutputStream() << line.str();
  }

 private:
  std::string baseline_, measured_, label_, goal_;
  double base_ = 0, value_ = 0;
};

// Runs the benchmarks of the program with the ratio reporter.
inline int run_with_ratio(int argc, char** argv, RatioReporter reporter) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace vorin::bench
