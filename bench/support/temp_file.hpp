#pragma once
// A file of given bytes under /tmp for benchmarks that hand a file to another
// program, and reading a file back whole.

#include <string>

namespace vorin::bench {

// Writes the bytes to a fresh file and answers its path (the caller removes it).
std::string write_temp_file(const std::string& bytes);

// The whole file as bytes; empty when it cannot be read.
std::string read_file(const std::string& path);

}  // namespace vorin::bench
