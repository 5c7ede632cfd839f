/*
 * Checks lock order with a per-thread list of held ranks, so the check itself needs no locking.
 * Taking compares the new rank with the last entry, gets the mutex, then records it; unlocking
 * removes the record first. A blocking take out of order ends the program, while a try just fails.
 */
#include "base/ordered_mutex.hpp"

#include <array>
#include <cstdlib>
#include <string>

#include "base/log_line.hpp"

namespace vorin {

std::string_view lock_rank_name(LockRank rank) {
  switch (rank) {
    case LockRank::AppSlot: return "app slot";
    case LockRank::History: return "history";
    case LockRank::Project: return "project";
  }
  return "unknown";
}

namespace {

// The ranks this thread holds, lowest first. Every take is above the highest held,
// so each rank is there at most once.
struct HeldRanks {
  // Ranks are one byte and strictly rising, so 256 places always suffice.
  std::array<LockRank, 256> ranks{};
  std::size_t count = 0;
};

thread_local HeldRanks t_held;

bool above_held(LockRank rank) { return t_held.count == 0 || rank > t_held.ranks[t_held.count - 1]; }

std::string lock_name(LockRank rank) { return "the " + std::string(lock_rank_name(rank)) + " lock"; }

[[noreturn]] void lock_order_broken(const std::string& what) {
  log_line("lock order broken: " + what + " (see \"Locks\" in docs/conventions.md)");
  std::abort();
}

void note_taken(LockRank rank) { t_held.ranks[t_held.count++] = rank; }

void note_released(LockRank rank) {
  for (std::size_t i = t_held.count; i-- > 0;) {
    if (t_held.ranks[i] != rank) continue;
    // Locks may be released in any order; closing the gap keeps the highest rank last.
    for (std::size_t j = i + 1; j < t_held.count; ++j) t_held.ranks[j - 1] = t_held.ranks[j];
    --t_held.count;
    return;
  }
  lock_order_broken("releasing " + lock_name(rank) + ", which this thread does not hold");
}

}  // namespace

void CheckedOrderedMutex::lock() {
  if (!above_held(rank_))
    lock_order_broken("taking " + lock_name(rank_) + " while holding " + lock_name(t_held.ranks[t_held.count - 1]));
  mutex_.lock();
  note_taken(rank_);
}

bool CheckedOrderedMutex::try_lock() {
  if (!above_held(rank_) || !mutex_.try_lock()) return false;
  note_taken(rank_);
  return true;
}

void CheckedOrderedMutex::unlock() {
  // Runs first, so a thread that does not hold this rank aborts before unlocking the mutex.
  note_released(rank_);
  mutex_.unlock();
}

}  // namespace vorin
