#pragma once
// The number of long jobs running in this process (compile, import, research,
// web clipping, history restore, AI runs). The updater refuses to install while
// it is not 0.

#include <atomic>
#include <cstddef>

namespace vorin {

std::size_t long_job_count();

// Counts one long job from construction to destruction, on every path.
class LongJobTicket {
 public:
  LongJobTicket();
  ~LongJobTicket();
  LongJobTicket(const LongJobTicket&) = delete;
  LongJobTicket& operator=(const LongJobTicket&) = delete;
};

}  // namespace vorin
