#pragma once
// OrderedMutex: a mutex with its place in the lock order (LockRank). Where the order is
// checked, each thread keeps the ranks it holds, and taking a lock whose rank is not above
// every held one logs both locks and aborts before it waits: a wrong order fails on the
// first run that takes it, not on the rare run that deadlocks. The order is checked in
// builds without NDEBUG and in builds configured with VORIN_CHECK_LOCK_ORDER (./test);
// elsewhere an OrderedMutex is a plain std::mutex.
//
// try_lock takes a lock only in order: out of order it answers false without trying, as
// a busy mutex may. So std::lock and std::scoped_lock of several ordered mutexes still
// work (they go back and take the lowest first), and a try that falls back to lock()
// meets the check there.
//
// Both kinds are Lockable: std::lock_guard, std::unique_lock, std::scoped_lock and
// std::condition_variable_any work with them (a wait gives the lock up and takes it
// back, checked like any other lock()).

#include <cstdint>
#include <mutex>
#include <string_view>

#if !defined(NDEBUG) || defined(VORIN_CHECK_LOCK_ORDER)
#define VORIN_LOCK_ORDER_CHECKED 1
#else
#define VORIN_LOCK_ORDER_CHECKED 0
#endif

namespace vorin {

// The program's ordered locks, in the order a thread may take them (docs/conventions.md,
// "Locks"): a thread that holds one of them takes only locks of a higher rank. Every other
// mutex is a leaf: taken after these, with nothing taken while it is held.
enum class LockRank : std::uint8_t {
  AppSlot = 1,  // AppState's open-project slot
  History,      // a project's HistoryContext
  Project,      // a project's ProjectState (ProjectShared)
};

// "app slot", "history", "project": how a lock order failure names the lock.
std::string_view lock_rank_name(LockRank rank);

inline constexpr bool kLockOrderChecked = VORIN_LOCK_ORDER_CHECKED;

// Checks in every build: the OrderedMutex of checking builds.
class CheckedOrderedMutex {
 public:
  explicit CheckedOrderedMutex(LockRank rank) noexcept : rank_(rank) {}
  CheckedOrderedMutex(const CheckedOrderedMutex&) = delete;
  CheckedOrderedMutex& operator=(const CheckedOrderedMutex&) = delete;

  void lock();
  bool try_lock();
  void unlock();

 private:
  std::mutex mutex_;
  LockRank rank_;
};

// Never checks: a std::mutex whose rank is only written down.
class PlainOrderedMutex {
 public:
  explicit PlainOrderedMutex(LockRank) noexcept {}
  PlainOrderedMutex(const PlainOrderedMutex&) = delete;
  PlainOrderedMutex& operator=(const PlainOrderedMutex&) = delete;

  void lock() { mutex_.lock(); }
  bool try_lock() { return mutex_.try_lock(); }
  void unlock() { mutex_.unlock(); }

 private:
  std::mutex mutex_;
};

static_assert(sizeof(PlainOrderedMutex) == sizeof(std::mutex));

#if VORIN_LOCK_ORDER_CHECKED
using OrderedMutex = CheckedOrderedMutex;
#else
using OrderedMutex = PlainOrderedMutex;
#endif

}  // namespace vorin
