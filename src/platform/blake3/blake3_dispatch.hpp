#pragma once
// Picks the fastest many-input chunk hasher this processor can run.

#include "platform/blake3/blake3_compress.hpp"

namespace vorin::blake3_detail {

HashManyFn best_hash_many();

}  // namespace vorin::blake3_detail
