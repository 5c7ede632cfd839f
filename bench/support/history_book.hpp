#pragma once
// The history benchmarks' book: a generated project beside an identical copy under
// git (one commit of it all) and a folder for the project's history; opening the
// project with its history kept there (no settings read from the environment); a
// stopwatch in milliseconds.

#include <chrono>
#include <filesystem>

#include "core/project/open_project.hpp"
#include "support/project_generator.hpp"

namespace vorin::bench {

struct HistoryBook {
  GeneratedProject ours;
  std::filesystem::path git;    // the copy under git
  std::filesystem::path repos;  // where the project's history is kept
};

// Made anew below `base` (removed first): 20 parts, 250 words a document. Aborts
// when git fails.
HistoryBook make_history_book(const std::filesystem::path& base, std::size_t documents, std::uint64_t seed);

// Aborts when the project does not open. The history job runs only with `start_job`.
OpenProjectPtr open_with_history(const std::filesystem::path& root, const std::filesystem::path& repos,
                                 bool start_job = false);

template <class F>
double ms_of(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace vorin::bench
