#pragma once
// The BLAKE3 hash of some bytes as the system's b3sum tool prints it, to
// check our hashes against an outside implementation.

#include <string>

namespace vorin::test {

// Lower-case hexadecimal; empty when b3sum did not run.
std::string b3sum_of(const std::string& bytes);

}  // namespace vorin::test
