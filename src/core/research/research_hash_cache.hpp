#pragma once
// The content hashes of research files as last read, so that the duplicate
// check of an incoming file reads each file of its size at most once while
// the file keeps its length and modification time.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/project/project_state.hpp"

namespace vorin {

struct ResearchHashEntry {
  std::uint64_t len = 0;
  std::optional<std::chrono::system_clock::time_point> modified;
  std::string hash;
};

// By project-relative path; lives as long as the open project.
using ResearchHashCache = std::unordered_map<std::string, ResearchHashEntry>;

// The open project's research hashes: its slot among the features' state of the project.
inline ResearchHashCache& research_hashes_of(ProjectState& state) { return state.features.get<ResearchHashCache>(); }
inline const ResearchHashCache& research_hashes_of(const ProjectState& state) {
  return state.features.get<ResearchHashCache>();
}

}  // namespace vorin
