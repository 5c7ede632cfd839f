#pragma once
// The program's ordered locks, in the order a thread may take them (docs/conventions.md,
// "Locks"): a thread that holds one of them takes only locks of a higher rank. Every other
// mutex is a leaf: taken after these, with nothing taken while it is held.

#include <cstdint>
#include <string_view>

namespace vorin {

enum class LockRank : std::uint8_t {
  AppSlot = 1,  // AppState's open-project slot
  History,      // a project's HistoryContext
  Project,      // a project's ProjectState (ProjectShared)
};

// "app slot", "history", "project": how a lock order failure names the lock.
std::string_view lock_rank_name(LockRank rank);

}  // namespace vorin
