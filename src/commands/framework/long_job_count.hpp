#pragma once
// The number of long jobs running in this process (compile, import, research,
// web clipping, history restore, AI runs). The updater refuses to install while
// it is not 0.

#include <atomic>
#include <cstddef>
#include <utility>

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

// `op` counted as a long job while it runs, for registering an operation as it is:
//   blocking_project_command(long_job(research_import), arg<std::vector<std::string>>("paths"))
template <class Op>
auto long_job(Op op) {
  return [op](auto&&... args) {
    LongJobTicket ticket;
    return op(std::forward<decltype(args)>(args)...);
  };
}

}  // namespace vorin
