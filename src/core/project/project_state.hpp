#pragma once
// ProjectState: everything of an open project that commands read and change,
// guarded by the one project mutex (see open_project.hpp).

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/binder/node_store.hpp"
#include "core/codex/codex_index.hpp"
#include "core/assets/picture_size_cache.hpp"
#include "core/project/project_clock.hpp"
#include "core/project/project_config.hpp"
#include "core/project/project_event.hpp"
#include "core/project/project_snapshot.hpp"
#include "core/project/rescan_memo.hpp"
#include "core/research/research_hash_cache.hpp"
#include "core/revisions/round_state.hpp"
#include "core/stats/stats_state.hpp"
#include "core/files/project_files.hpp"

namespace vorin {

struct ProjectState {
  // The lock that keeps other processes from opening the project (first, so it is
  // released last).
  std::shared_ptr<HeldLock> open_lock;
  std::optional<ProjectOpenContext> open_context;
  ProjectFiles files;
  ProjectConfig config;
  NodeStore store;
  CodexIndex codex;
  // Project-relative paths of sync-conflict copies found while loading.
  std::vector<std::string> conflict_notices;
  StatsState stats;
  // Names the statistics log; none until the device is set after opening.
  std::optional<std::string> device_name;
  std::shared_ptr<ProjectClock> clock;
  DateTime opened_at;
  std::uint32_t conflict_counter = 0;
  // Conflicts compared while the project is open: chosen afterwards only with the
  // revision of a comparison.
  std::set<std::string> compared_conflicts;
  // The project waits for its first sync; folder files missing meanwhile are not written.
  bool first_sync_pending = false;
  // +1 for every successful rescan.
  std::uint64_t tree_generation = 0;
  bool open = true;
  bool rescan_pending = false;
  // The documents the last full pass could not read, left as they are on disk.
  std::vector<UnreadableFile> unreadable_files;
  // What the last rescan read, for the next one to reuse.
  RescanMemo rescan_memo;
  // Sizes of the pictures in "_assets" as last read.
  PictureSizeCache picture_sizes;
  // Content hashes of research files as last read, for the duplicate check.
  ResearchHashCache research_hashes;
  // The states of the last revision rounds loaded, keyed by their round files.
  RoundStateCache round_state_cache;
  // Events queued during an operation, taken by take_project_events.
  std::vector<ProjectEvent> queued_events;
  // The interface language the timeline last asked in; labels follow it.
  std::optional<std::string> timeline_lang;
  // Events deleted from the timeline while the project is open, newest last
  // (at most 30): the id, the block's text and its place in the list.
  struct DeletedTimelineEvent {
    std::string id;
    std::string text;
    std::size_t position = 0;
  };
  std::vector<DeletedTimelineEvent> deleted_timeline_events;
};

// Brings the codex index up to date after a change that may have touched the
// codex or any document (core/codex/codex_refresh.cpp): with `emit`, a changed
// entry list is queued for "vorin://codex-changed"; changed mention counts are
// always queued.
void refresh_codex_index(ProjectState& state, bool emit);
// Takes the queued events: those of the operation, then the codex index's.
std::vector<ProjectEvent> take_project_events(ProjectState& state);

}  // namespace vorin
