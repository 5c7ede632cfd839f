#pragma once
// Runs body(i) for i in [0, count) on up to `threads` threads (the calling
// thread included, the others kept in the worker pool; the calling thread alone
// under SerialLoops). Each index runs at most once, and every index runs unless
// a body throws; the order is unspecified.
// A body that throws stops the hand-out of further indices, and the first such
// exception is thrown again on the calling thread once no other thread runs the
// loop. Safe to call from inside a body and from several threads at once.

#include <cstddef>
#include <functional>

namespace vorin {

// The number of threads worth using on this machine (at least 1).
std::size_t available_threads();

void parallel_for(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& body);

// While one lives, the loops its thread starts run on that thread alone: work
// that is already one of several threads' parts keeps its own loops to itself.
class SerialLoops {
 public:
  SerialLoops();
  ~SerialLoops();
  SerialLoops(const SerialLoops&) = delete;
  SerialLoops& operator=(const SerialLoops&) = delete;

 private:
  bool before_;
};

}  // namespace vorin
