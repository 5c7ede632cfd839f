#include "platform/blake3/blake3_dispatch.hpp"

namespace vorin::blake3_detail {

#if defined(__x86_64__) || defined(__i386__)
bool cpu_has_sse41() { return __builtin_cpu_supports("sse4.1"); }
bool cpu_has_avx2() { return __builtin_cpu_supports("avx2"); }
#else
bool cpu_has_sse41() { return false; }
bool cpu_has_avx2() { return false; }
#endif

HashManyFn best_hash_many() {
  static const HashManyFn chosen = [] {
    if (cpu_has_avx2()) return &hash_many_avx2;
    if (cpu_has_sse41()) return &hash_many_sse41;
    return &hash_many_portable;
  }();
  return chosen;
}

}  // namespace vorin::blake3_detail
