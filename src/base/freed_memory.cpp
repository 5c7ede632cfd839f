#include "base/freed_memory.hpp"

#include <malloc.h>

namespace vorin {

void return_freed_memory() { malloc_trim(0); }

void keep_heaps_trimmed() {
  constexpr int kTrimAbove = 128 * 1024;
  // Set together, as glibc stops moving either once one is set: blocks this large
  // are mapped on their own and unmapped when freed.
  mallopt(M_MMAP_THRESHOLD, kTrimAbove);
  mallopt(M_TRIM_THRESHOLD, kTrimAbove);
}

}  // namespace vorin
