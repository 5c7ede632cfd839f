#pragma once
// The content hashes of research files as last read, so that the duplicate
// check of an incoming file reads each file of its size at most once while
// the file keeps its length and modification time.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace vorin {

struct ResearchHashEntry {
  std::uint64_t len = 0;
  std::optional<std::chrono::system_clock::time_point> modified;
  std::string hash;
};

// By project-relative path; lives as long as the open project.
using ResearchHashCache = std::unordered_map<std::string, ResearchHashEntry>;

}  // namespace vorin
