#pragma once
// A file of given bytes under /tmp for benchmarks that hand a file to another program.

#include <string>

namespace vorin::bench {

// Writes the bytes to a fresh file and answers its path (the caller removes it).
std::string write_temp_file(const std::string& bytes);

}  // namespace vorin::bench
