#include "platform/blake3/blake3_dispatch.hpp"

namespace vorin::blake3_detail {

HashManyFn best_hash_many() { return hash_many_portable; }

}  // namespace vorin::blake3_detail
