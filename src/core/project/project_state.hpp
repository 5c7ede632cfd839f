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
#include "core/project/project_clock.hpp"
#include "core/project/project_config.hpp"
#include "core/project/feature_slots.hpp"
#include "core/project/project_event.hpp"
#include "core/project/project_snapshot.hpp"
#include "core/project/rescan_memo.hpp"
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
  // The state the features keep for the project (the codex index, the statistics, caches).
  FeatureSlots features;
  // Project-relative paths of sync-conflict copies found while loading.
  std::vector<std::string> conflict_notices;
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

// Takes the queued events: those of the operation, then those the features queued.
std::vector<ProjectEvent> take_project_events(ProjectState& state);

}  // namespace vorin
