#pragma once
// The baseline of the conversion benchmarks: one run of `pandoc -f <from> -t <to>`
// over a file, its output thrown away.

#include <string>

namespace vorin::bench {

// The run's wall time in seconds; aborts when pandoc cannot start or fails.
double run_pandoc(const std::string& from, const std::string& to, const std::string& path);

}  // namespace vorin::bench
