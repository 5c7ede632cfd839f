#pragma once
// The history job: one thread per open project that turns pending changes
// into checkpoints on the idle and interval timers and, every ten minutes,
// packs the repository's loose objects once there are many of them.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/result.hpp"
#include "core/history/git_error.hpp"
#include "core/project/history_context.hpp"
#include "core/history/history_records.hpp"
#include "core/history/project_history.hpp"

namespace vorin {

inline constexpr std::uint64_t kPackBytes = 33554431;  // more than this: pack
inline constexpr std::size_t kPackObjects = 1000;      // this many or more: pack

struct LooseObject {
  git_oid id{};
  Path path;
};

struct LooseObjects {
  std::vector<LooseObject> objects;
  std::uint64_t bytes = 0;
};

// The tick: 1 s for an idle delay of 2 s or more, else half of it, at least 100 ms.
std::chrono::milliseconds history_tick(std::chrono::milliseconds idle);

// Starts the job thread (it ends by itself once the project's running flag is down).
void start_history_job(const std::shared_ptr<HistoryContext>& context, std::chrono::milliseconds tick);

// Reads the newest version's documents into the history's caches, as the job
// does first, so that the first checkpoint after opening finds them there.
void warm_history_caches(HistoryContext& context);

// An idle or interval checkpoint when one is due.
Result<std::optional<Version>> checkpoint_if_due(HistoryContext& context);
void maintain_history_store(HistoryContext& context);

GitResult<LooseObjects> count_loose_objects(ProjectHistory& history);
GitStatus pack_loose_objects(ProjectHistory& history, const LooseObjects& loose);
GitStatus pack_if_needed(ProjectHistory& history);

}  // namespace vorin
