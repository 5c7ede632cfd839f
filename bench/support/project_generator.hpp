#pragma once
// A seeded project folder for benchmarks: "vorin.yaml" and the generated
// documents spread over part folders under "manuscript", written to disk.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vorin::bench {

struct GeneratedProject {
  std::filesystem::path root;
  std::vector<std::string> documents;  // project-relative paths
};

// Writes a fresh project below `parent`; `parts` folders share the documents.
GeneratedProject generate_project(const std::filesystem::path& parent, std::size_t documents,
                                  std::size_t total_words, std::size_t parts, std::uint64_t seed);

}  // namespace vorin::bench
