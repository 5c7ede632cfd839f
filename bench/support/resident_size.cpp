/*
 * Takes the resident size from the kernel and the live heap from glibc's malloc statistics.
 */
#include "support/resident_size.hpp"

#include <malloc.h>
#include <unistd.h>

#include <fstream>

namespace vorin::bench {

std::size_t resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

std::size_t heap_in_use_bytes() {
  const struct mallinfo2 info = mallinfo2();
  // Blocks that malloc maps directly are counted apart, in hblkhd, so both are added.
  return info.uordblks + info.hblkhd;
}

}  // namespace vorin::bench
