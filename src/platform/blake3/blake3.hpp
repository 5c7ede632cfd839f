#pragma once
// BLAKE3 hashing (the default, unkeyed mode): an incremental hasher with
// output of any length, and one-call helpers for the common 32-byte hash.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/blake3/blake3_compress.hpp"

namespace vorin {

class Blake3Hasher {
 public:
  Blake3Hasher();

  void update(std::string_view bytes);
  void update(const void* data, std::size_t size);

  // The 32-byte hash of everything given so far. The hasher stays usable:
  // more input may follow and finalize may be called again.
  std::array<std::uint8_t, 32> finalize() const;
  // Output of any length; its first 32 bytes are the hash above.
  void finalize(std::uint8_t* out, std::size_t out_len) const;

  // Hashes whole chunks with the given implementation instead of the one
  // chosen for this processor (so that every implementation can be tested).
  void use_hash_many(blake3_detail::HashManyFn hash_many) { hash_many_ = hash_many; }

 private:
  struct ChunkState {
    std::uint32_t cv[8];
    std::uint64_t counter = 0;
    std::uint8_t buf[blake3_detail::kBlockLen] = {};
    std::uint8_t buf_len = 0;
    std::uint8_t blocks_compressed = 0;

    std::size_t len() const { return blake3_detail::kBlockLen * blocks_compressed + buf_len; }
  };

  void reset_chunk(std::uint64_t counter);
  void chunk_update(const std::uint8_t* data, std::size_t size);
  void chunk_chaining_value(std::uint32_t cv[8]) const;
  void push_subtree_cv(const std::uint32_t cv[8], std::uint64_t total_chunks, std::size_t level);

  std::uint32_t key_[8];
  std::uint8_t flags_ = 0;
  ChunkState chunk_;
  std::uint32_t stack_[blake3_detail::kMaxDepth + 1][8];
  std::size_t stack_len_ = 0;
  blake3_detail::HashManyFn hash_many_;
};

// The 32-byte BLAKE3 hash of `bytes`.
std::array<std::uint8_t, 32> blake3_hash(std::string_view bytes);

// The same hash as 64 lower-case hexadecimal digits.
std::string blake3_hex(std::string_view bytes);
// A 32-byte hash in that form.
std::string blake3_hex_of(const std::array<std::uint8_t, 32>& hash);

}  // namespace vorin
