#include "core/history/git_handles.hpp"

#include <mutex>

namespace vorin {

void git_library_init() {
  static std::once_flag once;
  std::call_once(once, [] {
    git_libgit2_init();
  });
}

}  // namespace vorin
