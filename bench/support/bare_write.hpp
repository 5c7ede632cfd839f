#pragma once
// The baseline of the saving benchmarks: one bare atomic write (temporary file
// beside the target, fsync, rename), and the median of timings.

#include <filesystem>
#include <string>
#include <vector>

namespace vorin::bench {

void bare_atomic_write(const std::filesystem::path& target, const std::string& bytes);
// Seconds one bare write of `bytes` to `target` takes.
double time_bare_write(const std::filesystem::path& target, const std::string& bytes);
double median(std::vector<double> values);

}  // namespace vorin::bench
