#pragma once
// The many-input chunk hashers for x86 vector units, and the choice of the
// fastest one this processor can run.

#include "platform/blake3/blake3_compress.hpp"

namespace vorin::blake3_detail {

bool cpu_has_sse41();
bool cpu_has_avx2();

// Four inputs at a time; call only when cpu_has_sse41().
void hash_many_sse41(const std::uint8_t* const* inputs, std::size_t count, std::size_t blocks,
                     const std::uint32_t key[8], std::uint64_t counter, bool increment_counter,
                     std::uint8_t flags, std::uint8_t flags_start, std::uint8_t flags_end, std::uint8_t* out);

// Eight inputs at a time; call only when cpu_has_avx2() (implies SSE4.1).
void hash_many_avx2(const std::uint8_t* const* inputs, std::size_t count, std::size_t blocks,
                    const std::uint32_t key[8], std::uint64_t counter, bool increment_counter,
                    std::uint8_t flags, std::uint8_t flags_start, std::uint8_t flags_end, std::uint8_t* out);

HashManyFn best_hash_many();

}  // namespace vorin::blake3_detail
