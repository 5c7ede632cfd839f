#pragma once
// What mark computation needs of one revision round, built once from the
// round's baselines and shared by reference between the project's cache and
// any computation still using it.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/revisions/revision_marks.hpp"
#include "core/revisions/revision_text.hpp"
#include "core/project/project_state.hpp"

namespace vorin {

struct RoundState {
  std::uint32_t round = 0;
  std::unordered_map<std::string, RevisionText> baselines;  // by document id
  ParagraphSet paragraphs;
};

// One cached round: it serves while the round's number and the bytes of its
// round file are still these.
struct RoundStateCacheEntry {
  std::string round_file;
  std::uint32_t round = 0;
  std::shared_ptr<const RoundState> state;
};

// At most four entries: the last four rounds as last loaded.
using RoundStateCache = std::vector<RoundStateCacheEntry>;

// The states of the open project's last revision rounds loaded: its slot among the features' state of the project.
inline RoundStateCache& round_states_of(ProjectState& state) { return state.features.get<RoundStateCache>(); }
inline const RoundStateCache& round_states_of(const ProjectState& state) {
  return state.features.get<RoundStateCache>();
}

}  // namespace vorin
