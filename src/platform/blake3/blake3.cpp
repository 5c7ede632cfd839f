/*
 * Hashes a stream of any length as a binary tree over chunks of 1024 bytes. update fills the
 * current chunk or hands runs of whole chunks to the many-input hasher, and push_subtree_cv merges
 * finished subtrees on a stack that keeps one chaining value per 1 bit of the finished chunk
 * count. The last chunk stays open until more input arrives, because the root needs its own flag
 * and only finalize knows where the input ends. finalize folds the open chunk with the stack in
 * local copies, so the hasher itself does not change.
 */
#include "platform/blake3/blake3.hpp"

#include <algorithm>
#include <cstring>

#include "platform/blake3/blake3_dispatch.hpp"

namespace vorin {

using namespace blake3_detail;

namespace {

// Whole chunks hashed per call of the many-input hasher.
constexpr std::size_t kBatchChunks = 32;

// A compression whose chaining value or root output is not yet needed.
struct Output {
  std::uint32_t cv[8];
  std::uint8_t block[kBlockLen];
  std::uint8_t block_len;
  std::uint64_t counter;
  std::uint8_t flags;

  // Works on a copy of cv, since compress_in_place overwrites the value it is given.
  void chaining_value(std::uint32_t out[8]) const {
    std::memcpy(out, cv, 32);
    compress_in_place(out, block, block_len, counter, flags);
  }

  // The counter here numbers output blocks and replaces the stored one, which is 0 for a root
  // anyway. For out_len 100, block 0 gives 64 bytes and block 1 the other 36.
  void root_bytes(std::uint8_t* out, std::size_t out_len) const {
    std::uint64_t block_counter = 0;
    std::uint8_t wide[64];
    while (out_len > 0) {
      compress_xof(cv, block, block_len, block_counter, flags | kRoot, wide);
      const std::size_t take = std::min<std::size_t>(out_len, 64);
      std::memcpy(out, wide, take);
      out += take;
      out_len -= take;
      ++block_counter;
    }
  }
};

// A parent's block is the left child's 32 bytes followed by the right child's, so swapping the
// arguments changes the hash. It starts from the key and uses counter 0 wherever it stands in the
// tree.
Output parent_output(const std::uint32_t left[8], const std::uint32_t right[8], const std::uint32_t key[8],
                     std::uint8_t flags) {
  Output out;
  std::memcpy(out.cv, key, 32);
  for (std::size_t i = 0; i < 8; ++i) {
    store_le32(out.block + 4 * i, left[i]);
    store_le32(out.block + 32 + 4 * i, right[i]);
  }
  out.block_len = kBlockLen;
  out.counter = 0;
  out.flags = flags | kParent;
  return out;
}

}  // namespace

Blake3Hasher::Blake3Hasher() : hash_many_(best_hash_many()) {
  std::memcpy(key_, kIv, sizeof key_);
  reset_chunk(0);
}

void Blake3Hasher::reset_chunk(std::uint64_t counter) {
  std::memcpy(chunk_.cv, key_, sizeof key_);
  chunk_.counter = counter;
  // A short last block is compressed at its full 64 bytes, so the unused tail must be zero.
  std::memset(chunk_.buf, 0, sizeof chunk_.buf);
  chunk_.buf_len = 0;
  chunk_.blocks_compressed = 0;
}

void Blake3Hasher::chunk_update(const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    // A full block waits until more bytes come: if it turns out to be the chunk's last, it needs
    // kChunkEnd, which chunk_chaining_value adds.
    if (chunk_.buf_len == kBlockLen) {
      const std::uint8_t start = chunk_.blocks_compressed == 0 ? kChunkStart : 0;
      compress_in_place(chunk_.cv, chunk_.buf, kBlockLen, chunk_.counter, flags_ | start);
      ++chunk_.blocks_compressed;
      chunk_.buf_len = 0;
      std::memset(chunk_.buf, 0, sizeof chunk_.buf);
    }
    const std::size_t take = std::min(kBlockLen - chunk_.buf_len, size);
    std::memcpy(chunk_.buf + chunk_.buf_len, data, take);
    chunk_.buf_len = static_cast<std::uint8_t>(chunk_.buf_len + take);
    data += take;
    size -= take;
  }
}

void Blake3Hasher::chunk_chaining_value(std::uint32_t cv[8]) const {
  const std::uint8_t start = chunk_.blocks_compressed == 0 ? kChunkStart : 0;
  std::memcpy(cv, chunk_.cv, 32);
  compress_in_place(cv, chunk_.buf, chunk_.buf_len, chunk_.counter, flags_ | start | kChunkEnd);
}

// Adds the chaining value of a finished subtree of 2^level chunks;
// `total_chunks` counts the chunks finished so far, these included. Every
// larger subtree it completes is merged at once: input follows, so none of
// them is the root.
void Blake3Hasher::push_subtree_cv(const std::uint32_t cv[8], std::uint64_t total_chunks, std::size_t level) {
  std::uint32_t merged[8];
  std::memcpy(merged, cv, 32);
  // Each trailing zero bit is one merge. With single chunks, total 4 (binary 100) merges twice:
  // chunk 3 with chunk 2, then that pair with the pair before it. With level 2 and total 8, the
  // shift leaves 2, so one merge. The shifted total must not be 0, or the loop would not end.
  total_chunks >>= level;
  while ((total_chunks & 1) == 0) {
    --stack_len_;
    // parent_output copies both children into its block before merged is overwritten.
    parent_output(stack_[stack_len_], merged, key_, flags_).chaining_value(merged);
    total_chunks >>= 1;
  }
  std::memcpy(stack_[stack_len_], merged, 32);
  ++stack_len_;
}

void Blake3Hasher::update(std::string_view bytes) { update(bytes.data(), bytes.size()); }

void Blake3Hasher::update(const void* data, std::size_t size) {
  auto input = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    // A full chunk is finished only once more input shows it is not the last.
    if (chunk_.len() == kChunkLen) {
      std::uint32_t cv[8];
      chunk_chaining_value(cv);
      const std::uint64_t total = chunk_.counter + 1;
      push_subtree_cv(cv, total, 0);
      reset_chunk(total);
    }
    // Whole chunks straight from the input, keeping at least one byte back,
    // as one complete subtree: a power of two the chunk counter is a multiple of.
    if (chunk_.len() == 0 && size > kChunkLen) {
      // The minus one keeps a byte back for the open chunk. With 4096 bytes at counter 0, most is
      // 3 and n becomes 2; the next pass takes one chunk, and the last 1024 bytes go through
      // chunk_update.
      const std::size_t most = std::min((size - 1) / kChunkLen, kBatchChunks);
      std::size_t n = 1;
      while (n * 2 <= most && chunk_.counter % (n * 2) == 0) n *= 2;
      const std::uint8_t* inputs[kBatchChunks];
      for (std::size_t i = 0; i < n; ++i) inputs[i] = input + i * kChunkLen;
      // Two buffers take turns, so a level is never written over the values it is read from.
      std::uint8_t cvs[2][kBatchChunks * kOutLen];
      hash_many_(inputs, n, kChunkLen / kBlockLen, key_, chunk_.counter, true, flags_, kChunkStart, kChunkEnd,
                 cvs[0]);
      // Pairs of chaining values side by side are parent blocks.
      std::size_t level = 0;
      // Each pass halves the count, and no copying is needed because two adjacent 32-byte values
      // already form a 64-byte block. For n = 8 the passes write 4, 2 and 1 values, ending at
      // level 3 with the result in cvs[1].
      for (std::size_t count = n; count > 1; count /= 2, ++level) {
        for (std::size_t i = 0; i < count / 2; ++i) inputs[i] = cvs[level % 2] + i * 2 * kOutLen;
        hash_many_(inputs, count / 2, 1, key_, 0, false, flags_ | kParent, 0, 0, cvs[(level + 1) % 2]);
      }
      std::uint32_t cv[8];
      for (std::size_t w = 0; w < 8; ++w) cv[w] = load_le32(cvs[level % 2] + 4 * w);
      push_subtree_cv(cv, chunk_.counter + n, level);
      reset_chunk(chunk_.counter + n);
      input += n * kChunkLen;
      size -= n * kChunkLen;
      continue;
    }
    const std::size_t take = std::min(kChunkLen - chunk_.len(), size);
    chunk_update(input, take);
    input += take;
    size -= take;
  }
}

void Blake3Hasher::finalize(std::uint8_t* out, std::size_t out_len) const {
  Output output;
  std::memcpy(output.cv, chunk_.cv, 32);
  std::memcpy(output.block, chunk_.buf, kBlockLen);
  output.block_len = chunk_.buf_len;
  output.counter = chunk_.counter;
  // The same flags as in chunk_chaining_value, but the compression is put off, since this chunk is
  // the root when the stack is empty.
  output.flags = flags_ | (chunk_.blocks_compressed == 0 ? kChunkStart : 0) | kChunkEnd;
  // From the top of the stack down, so the smallest and latest subtree joins first. The stacked
  // value is the left child because its input came earlier. The last parent made is left
  // uncompressed for root_bytes to add kRoot.
  for (std::size_t i = stack_len_; i > 0; --i) {
    std::uint32_t right[8];
    output.chaining_value(right);
    output = parent_output(stack_[i - 1], right, key_, flags_);
  }
  output.root_bytes(out, out_len);
}

std::array<std::uint8_t, 32> Blake3Hasher::finalize() const {
  std::array<std::uint8_t, 32> out;
  finalize(out.data(), out.size());
  return out;
}

std::array<std::uint8_t, 32> blake3_hash(std::string_view bytes) {
  Blake3Hasher hasher;
  hasher.update(bytes);
  return hasher.finalize();
}

std::string blake3_hex(std::string_view bytes) { return blake3_hex_of(blake3_hash(bytes)); }

std::string blake3_hex_of(const std::array<std::uint8_t, 32>& hash) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex(64, '0');
  for (std::size_t i = 0; i < hash.size(); ++i) {
    // High half first: 0xAF becomes "af".
    hex[2 * i] = kDigits[hash[i] >> 4];
    hex[2 * i + 1] = kDigits[hash[i] & 0xF];
  }
  return hex;
}

}  // namespace vorin
