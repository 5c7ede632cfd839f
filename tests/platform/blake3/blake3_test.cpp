/*
 * Checks Blake3Hasher and the chunk hashers beneath it in three ways: against published hashes,
 * against each other, and against a slow second implementation written out in the `plain`
 * namespace. Inputs come from one repeating byte pattern, and results are compared mostly as
 * lowercase hex. The published vectors run through each chunk hasher the processor supports, in
 * one piece and in many. The plain tree then covers longer inputs and other output lengths. Tests
 * share only constants, and each builds its own hashers.
 */
#include "platform/blake3/blake3.hpp"
#include "platform/blake3/blake3_dispatch.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace vorin {
namespace {

// The published test inputs: byte i is i % 251.
std::string pattern_input(std::size_t n) {
  std::string s(n, '\0');
  // 251 shares no factor with 64 or 1024, so blocks and chunks start at different values: chunk 1
  // begins with 1024 % 251 = 20. Swapped or repeated chunks therefore change the hash. Values
  // above 127 may turn negative as char but keep their bits.
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i % 251);
  return s;
}

std::string to_hex(const std::uint8_t* p, std::size_t n) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    // The high half of the byte goes first, so 0xAF becomes "af", in the lowercase of the expected
    // strings.
    out.push_back(kDigits[p[i] >> 4]);
    out.push_back(kDigits[p[i] & 0xF]);
  }
  return out;
}

// Asks for n bytes of output and returns 2n digits. The hasher is const, so one hasher can be
// asked for several lengths.
std::string xof_hex(const Blake3Hasher& hasher, std::size_t n) {
  std::vector<std::uint8_t> out(n);
  hasher.finalize(out.data(), n);
  return to_hex(out.data(), n);
}

// Every chunk hasher this processor can run.
struct Implementation {
  const char* name;
  blake3_detail::HashManyFn hash_many;
};

// The portable hasher comes first and needs no check, so the list is never empty. The others are
// added only after the processor check, because running instructions it lacks would crash the
// test.
std::vector<Implementation> implementations() {
  std::vector<Implementation> out = {{"portable", blake3_detail::hash_many_portable}};
  if (blake3_detail::cpu_has_sse41()) out.push_back({"sse4.1", blake3_detail::hash_many_sse41});
  if (blake3_detail::cpu_has_avx2()) out.push_back({"avx2", blake3_detail::hash_many_avx2});
  return out;
}

// The length of a pattern input and its expected hash in hex. Many lengths sit at or one byte
// beside a multiple of 64 or 1024, where a block or chunk ends and mistakes about the last one
// show.
struct Vector {
  std::size_t length;
  const char* hash;
};

// Published default-mode hashes (first 32 bytes of output).
constexpr Vector kVectors[] = {
    {0, "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262"},
    {1, "2d3adedff11b61f14c886e35afa036736dcd87a74d27b5c1510225d0f592e213"},
    {63, "e9bc37a594daad83be9470df7f7b3798297c3d834ce80ba85d6e207627b7db7b"},
    {64, "4eed7141ea4a5cd4b788606bd23f46e212af9cacebacdc7d1f4c6dc7f2511b98"},
    {65, "de1e5fa0be70df6d2be8fffd0e99ceaa8eb6e8c93a63f2d8d1c30ecb6b263dee"},
    {127, "d81293fda863f008c09e92fc382a81f5a0b4a1251cba1634016a0f86a6bd640d"},
    {128, "f17e570564b26578c33bb7f44643f539624b05df1a76c81f30acd548c44b45ef"},
    {129, "683aaae9f3c5ba37eaaf072aed0f9e30bac0865137bae68b1fde4ca2aebdcb12"},
    {1023, "10108970eeda3eb932baac1428c7a2163b0e924c9a9e25b35bba72b28f70bd11"},
    {1024, "42214739f095a406f3fc83deb889744ac00df831c10daa55189b5d121c855af7"},
    {1025, "d00278ae47eb27b34faecf67b4fe263f82d5412916c1ffd97c8cb7fb814b8444"},
    {2048, "e776b6028c7cd22a4d0ba182a8bf62205d2ef576467e838ed6f2529b85fba24a"},
    {2049, "5f4d72f40d7a5f82b15ca2b2e44b1de3c2ef86c426c95c1af0b6879522563030"},
    {3072, "b98cb0ff3623be03326b373de6b9095218513e64f1ee2edd2525c7ad1e5cffd2"},
    {3073, "7124b49501012f81cc7f11ca069ec9226cecb8a2c850cfe644e327d22d3e1cd3"},
    {4096, "015094013f57a5277b59d8475c0501042c0b642e531b0a1c8f58d2163229e969"},
    {4097, "9b4052b38f1c5fc8b1f9ff7ac7b27cd242487b3d890d15c96a1c25b8aa0fb995"},
    {5120, "9cadc15fed8b5d854562b26a9536d9707cadeda9b143978f319ab34230535833"},
    {5121, "628bd2cb2004694adaab7bbd778a25df25c47b9d4155a55f8fbd79f2fe154cff"},
    {6144, "3e2e5b74e048f3add6d21faab3f83aa44d3b2278afb83b80b3c35164ebeca205"},
    {6145, "f1323a8631446cc50536a9f705ee5cb619424d46887f3c376c695b70e0f0507f"},
    {7168, "61da957ec2499a95d6b8023e2b0e604ec7f6b50e80a9678b89d2628e99ada77a"},
    {7169, "a003fc7a51754a9b3c7fae0367ab3d782dccf28855a03d435f8cfe74605e7817"},
    {8192, "aae792484c8efe4f19e2ca7d371d8c467ffb10748d8a5a1ae579948f718a2a63"},
    {8193, "bab6c09cb8ce8cf459261398d2e7aef35700bf488116ceb94a36d0f5f1b7bc3b"},
    {16384, "f875d6646de28985646f34ee13be9a576fd515f76b5b0a26bb324735041ddde4"},
    {102400, "bc3e3d41a1146b069abffad3c0d44860cf664390afce4d9661f7902e7943e085"},
};

TEST(Blake3, PublishedVectorsInOneUpdate) {
  for (const auto& v : kVectors) {
    SCOPED_TRACE(v.length);
    EXPECT_EQ(blake3_hex(pattern_input(v.length)), v.hash);
  }
  EXPECT_EQ(blake3_hex("abc"), "6437b3ac38465133ffb63b75273a8db548c558465d79db03fd359c6cd5bd9d85");
}

TEST(Blake3, PublishedExtendedOutput) {
  const struct {
    std::size_t length;
    // 131 bytes are two full output blocks of 64 and 3 bytes of a third, so the output counter has
    // to advance twice.
    const char* output;  // 131 bytes
  } cases[] = {
      {0,
       "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262e00f03e7b69af26b7faaf09fcd333050338ddfe085b8cc869ca98b206c08243a26f"
       "5487789e8f660afe6c99ef9e0c52b92e7393024a80459cf91f476f9ffdbda7001c22e159b402631f277ca96f2defdf1078282314e763699a31c5363165421cce14d"},
      {1025,
       "d00278ae47eb27b34faecf67b4fe263f82d5412916c1ffd97c8cb7fb814b8444f4c4a22b4b399155358a994e52bf255de60035742ec71bd08ac275a1b51cc6bfe33"
       "2b0ef84b409108cda080e6269ed4b3e2c3f7d722aa4cdc98d16deb554e5627be8f955c98e1d5f9565a9194cad0c4285f93700062d9595adb992ae68ff12800ab67a"},
      {8193,
       "bab6c09cb8ce8cf459261398d2e7aef35700bf488116ceb94a36d0f5f1b7bc3bb2282aa69be089359ea1154b9a9286c4a56af4de975a9aa4a5c497654914d279bea"
       "60bb6d2cf7225a2fa0ff5ef56bbe4b149f3ed15860f78b4e2ad04e158e375c1e0c0b551cd7dfc82f1b155c11b6b3ed51ec9edb30d133653bb5709d1dbd55f4e1ff6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    Blake3Hasher hasher;
    hasher.update(pattern_input(c.length));
    EXPECT_EQ(xof_hex(hasher, 131), c.output);
    // A shorter output is a prefix of the longer one.
    EXPECT_EQ(xof_hex(hasher, 65), std::string(c.output).substr(0, 130));
  }
}

TEST(Blake3, EveryImplementationInAnyPiecesGivesThePublishedHash) {
  // Sizes around 64 and 1024 leave partly filled blocks and chunks between updates. The size 16 *
  // 1024 + 1 ends one byte into a new chunk, and 1 << 20 is longer than any vector, so it passes
  // the input whole.
  const std::size_t piece_sizes[] = {1, 7, 63, 64, 65, 1000, 1023, 1024, 1025, 3000, 16 * 1024 + 1, 1 << 20};
  for (const auto& impl : implementations()) {
    for (const auto& v : kVectors) {
      const std::string input = pattern_input(v.length);
      for (std::size_t piece : piece_sizes) {
        SCOPED_TRACE(testing::Message() << impl.name << ": " << v.length << " in pieces of " << piece);
        Blake3Hasher hasher;
        // Set before the first update, so no input is hashed with the default choice.
        hasher.use_hash_many(impl.hash_many);
        // For length 0 the loop does not run, which tests a hasher that was never updated.
        // `substr` shortens the last piece: 65 bytes in pieces of 64 are passed as 64 and 1.
        for (std::size_t pos = 0; pos < input.size(); pos += piece)
          hasher.update(std::string_view(input).substr(pos, piece));
        const auto hash = hasher.finalize();
        EXPECT_EQ(to_hex(hash.data(), hash.size()), v.hash);
      }
    }
  }
}

TEST(Blake3, VectorChunkHashersMatchThePortableOne) {
  const std::string input = pattern_input(19 * 1024);
  const std::uint8_t* inputs[19];
  for (std::size_t i = 0; i < 19; ++i) inputs[i] = reinterpret_cast<const std::uint8_t*>(input.data()) + i * 1024;
  const struct {
    // Starting at 0xFFFFFFFC, the fifth input has counter 2^32, so a group of eight needs
    // different high words within it.
    std::uint64_t counter;  // crossing 2^32 tests the carry into the high word
    // When false, all inputs of the call use the same counter, as parent nodes do.
    bool increment;
    // Blocks of 64 bytes per input. 16 blocks are a full chunk, while rows with fewer read only
    // the beginning of each 1024-byte input.
    std::size_t blocks;
    std::uint8_t flags, start, end;
  } cases[] = {
      {0, true, 16, 0, blake3_detail::kChunkStart, blake3_detail::kChunkEnd},
      {0xFFFFFFFCull, true, 16, 0, blake3_detail::kChunkStart, blake3_detail::kChunkEnd},
      {0, false, 1, blake3_detail::kParent, 0, 0},
      {7, true, 3, 0, blake3_detail::kChunkStart, 0},
  };
  for (const auto& impl : implementations()) {
    for (const auto& c : cases) {
      // 11 is 8 + 3 and 19 is 8 + 8 + 3, so a hasher that takes four or eight inputs at a time
      // also has a remainder to deal with.
      for (std::size_t count : {1, 3, 4, 8, 11, 19}) {
        SCOPED_TRACE(testing::Message() << impl.name << ": counter " << c.counter << ", " << count << " inputs");
        // 32 bytes for each input. Both buffers start as zeros, so a result that a hasher fails to
        // write shows up as a difference.
        std::vector<std::uint8_t> expected(count * 32), actual(count * 32);
        blake3_detail::hash_many_portable(inputs, count, c.blocks, blake3_detail::kIv, c.counter, c.increment,
                                          c.flags, c.start, c.end, expected.data());
        impl.hash_many(inputs, count, c.blocks, blake3_detail::kIv, c.counter, c.increment, c.flags, c.start,
                       c.end, actual.data());
        EXPECT_EQ(actual, expected);
      }
    }
  }
}

TEST(Blake3, FinalizeLeavesTheHasherUsable) {
  const std::string input = pattern_input(5000);
  Blake3Hasher hasher;
  // Stops exactly at the end of the second chunk. Here the two chunks form the root of the tree,
  // but after the second update the same pair is only an inner node, so finalize must not store
  // its root result in the hasher.
  hasher.update(std::string_view(input).substr(0, 2048));
  const auto early = hasher.finalize();
  EXPECT_EQ(early, blake3_hash(input.substr(0, 2048)));
  hasher.update(std::string_view(input).substr(2048));
  EXPECT_EQ(hasher.finalize(), blake3_hash(input));
}

// A plain recursive reading of the algorithm, sharing nothing with the
// hasher: one compression, chunks hashed block by block, and the tree built
// top-down with the largest power-of-two number of chunks on the left.
namespace plain {

// A copy of its own, so a wrong constant in blake3_detail would not be repeated here.
constexpr std::uint32_t kIv[8] = {0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
                                  0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};

// n must be from 1 to 31, since a shift by 32 is undefined. The callers use 16, 12, 8 and 7.
std::uint32_t rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Mixes two message words into four state words, x in the first half and y in the second. The
// additions wrap modulo 2^32, as the algorithm requires.
void g(std::uint32_t s[16], int a, int b, int c, int d, std::uint32_t x, std::uint32_t y) {
  s[a] += s[b] + x;
  s[d] = rotr(s[d] ^ s[a], 16);
  s[c] += s[d];
  s[b] = rotr(s[b] ^ s[c], 12);
  s[a] += s[b] + y;
  s[d] = rotr(s[d] ^ s[a], 8);
  s[c] += s[d];
  s[b] = rotr(s[b] ^ s[c], 7);
}

// The inputs of a compression that has not been run yet. Nodes are kept in this form because only
// the caller knows whether a node is the root, which needs another flag and its own counter.
struct Node {
  std::uint32_t cv[8];
  std::uint32_t block[16];
  // Bytes of real input in the block, from 0 to 64, without the zero padding.
  std::uint32_t block_len;
  // The index of the chunk in the whole input. It stays 0 for parent nodes.
  std::uint64_t counter;
  // Bits: 1 for the first block of a chunk, 2 for its last, 4 for a parent, and 8, added in
  // hash_hex, for the root.
  std::uint32_t flags;
};

// Counter and flags are passed beside the node because hash_hex replaces both for the root. The
// first 8 output words are the chaining value, and the other 8 matter only for longer output.
void compress(const Node& n, std::uint64_t counter, std::uint32_t flags, std::uint32_t out[16]) {
  std::uint32_t s[16] = {n.cv[0], n.cv[1], n.cv[2], n.cv[3], n.cv[4], n.cv[5], n.cv[6], n.cv[7],
                         kIv[0], kIv[1], kIv[2], kIv[3], static_cast<std::uint32_t>(counter),
                         static_cast<std::uint32_t>(counter >> 32), n.block_len, flags};
  std::uint32_t m[16];
  std::memcpy(m, n.block, sizeof m);
  const int perm[16] = {2, 6, 3, 10, 7, 0, 4, 13, 1, 11, 12, 5, 9, 14, 15, 8};
  for (int r = 0; r < 7; ++r) {
    // Four calls mix the columns of the 4 by 4 state, and the next four mix its diagonals. Their
    // order matters, because the diagonals build on the mixed columns.
    g(s, 0, 4, 8, 12, m[0], m[1]);
    g(s, 1, 5, 9, 13, m[2], m[3]);
    g(s, 2, 6, 10, 14, m[4], m[5]);
    g(s, 3, 7, 11, 15, m[6], m[7]);
    g(s, 0, 5, 10, 15, m[8], m[9]);
    g(s, 1, 6, 11, 12, m[10], m[11]);
    g(s, 2, 7, 8, 13, m[12], m[13]);
    g(s, 3, 4, 9, 14, m[14], m[15]);
    std::uint32_t p[16];
    // Reorders the words for the next round through a second array, as writing in place would
    // overwrite words still to be read.
    for (int i = 0; i < 16; ++i) p[i] = m[perm[i]];
    std::memcpy(m, p, sizeof m);
  }
  for (int i = 0; i < 8; ++i) {
    out[i] = s[i] ^ s[i + 8];
    out[i + 8] = s[i + 8] ^ n.cv[i];
  }
}

// `cv` may be the node's own `cv`, as in chunk_node: the result is complete in `out` before
// anything is copied.
void chaining_value(const Node& n, std::uint32_t cv[8]) {
  std::uint32_t out[16];
  compress(n, n.counter, n.flags, out);
  std::memcpy(cv, out, 32);
}

void load_block(const std::string& bytes, std::size_t pos, std::size_t len, std::uint32_t block[16]) {
  // Zeros fill the block behind the last input byte. With len 0, as for empty input, the whole
  // block stays zero.
  std::uint8_t padded[64] = {};
  std::memcpy(padded, bytes.data() + pos, len);
  // Words are little-endian whatever the machine: bytes 0, 1, 2, 3 give 0x03020100. The top byte
  // is widened to unsigned first, because shifting a value of 128 or more by 24 would not fit in
  // an int.
  for (int i = 0; i < 16; ++i)
    block[i] = padded[4 * i] | padded[4 * i + 1] << 8 | padded[4 * i + 2] << 16 |
               static_cast<std::uint32_t>(padded[4 * i + 3]) << 24;
}

Node chunk_node(const std::string& bytes, std::size_t begin, std::size_t end, std::uint64_t index) {
  Node n{};
  std::memcpy(n.cv, kIv, 32);
  n.counter = index;
  std::size_t pos = begin;
  std::uint32_t start = 1;
  // Greater than, not equal, so the last block is left for the caller even when it is full. A
  // 1024-byte chunk runs the loop 15 times and returns its 16th block.
  while (end - pos > 64) {
    load_block(bytes, pos, 64, n.block);
    n.block_len = 64;
    n.flags = start;
    chaining_value(n, n.cv);
    start = 0;
    pos += 64;
  }
  load_block(bytes, pos, end - pos, n.block);
  n.block_len = static_cast<std::uint32_t>(end - pos);
  // A chunk of up to 64 bytes has one block that is both first and last, giving 3. For 65 bytes
  // the loop has cleared `start`, so the last block gets 2.
  n.flags = start | 2;
  return n;
}

// Needs at least one chunk. The result is not compressed, so the same function serves for the root
// and for the nodes below it.
Node tree_node(const std::string& bytes, std::uint64_t first_chunk, std::uint64_t chunks) {
  const std::size_t begin = first_chunk * 1024;
  if (chunks == 1) return chunk_node(bytes, begin, std::min(bytes.size(), begin + 1024), first_chunk);
  // The largest power of two below `chunks`: 5 splits into 4 and 1, and 4 into 2 and 2. The strict
  // comparison keeps at least one chunk for the right side.
  std::uint64_t left = 1;
  while (left * 2 < chunks) left *= 2;
  std::uint32_t l[8], r[8];
  chaining_value(tree_node(bytes, first_chunk, left), l);
  chaining_value(tree_node(bytes, first_chunk + left, chunks - left), r);
  Node n{};
  std::memcpy(n.cv, kIv, 32);
  std::memcpy(n.block, l, 32);
  std::memcpy(n.block + 8, r, 32);
  n.block_len = 64;
  n.flags = 4;
  return n;
}

std::string hash_hex(const std::string& bytes, std::size_t out_len) {
  // Empty input still counts as one chunk, since rounding up would give 0 and tree_node could not
  // split that. 1025 bytes give 2 chunks.
  const std::uint64_t chunks = bytes.empty() ? 1 : (bytes.size() + 1023) / 1024;
  const Node root = tree_node(bytes, 0, chunks);
  std::vector<std::uint8_t> out;
  // Each pass compresses the same root with the next counter and adds 64 bytes, so 200 bytes take
  // four passes. The surplus is cut off when the hex is written.
  for (std::uint64_t counter = 0; out.size() < out_len; ++counter) {
    std::uint32_t words[16];
    compress(root, counter, root.flags | 8, words);
    for (std::uint32_t w : words)
      for (int b = 0; b < 4; ++b) out.push_back(static_cast<std::uint8_t>(w >> (8 * b)));
  }
  return to_hex(out.data(), out_len);
}

}  // namespace plain

TEST(Blake3, AgreesWithAPlainTreeImplementation) {
  // Lengths reach beyond the longest published vector. The last one has 1001 chunks, which the
  // plain tree splits into 512 and 489.
  const std::size_t lengths[] = {0,         1,         64,         1024,        1025,        17 * 1024,
                                 17 * 1024 + 1, 33 * 1024 - 1, 100 * 1024 + 5, 255 * 1024, 256 * 1024 + 70,
                                 1000 * 1024 + 333};
  const std::size_t out_lengths[] = {1, 32, 64, 65, 200};
  for (std::size_t length : lengths) {
    const std::string input = pattern_input(length);
    // One hasher answers all output lengths, so a finalize that changed its state would spoil the
    // later comparisons.
    Blake3Hasher hasher;
    hasher.update(input);
    for (std::size_t out_len : out_lengths) {
      SCOPED_TRACE(testing::Message() << length << " bytes, " << out_len << " out");
      EXPECT_EQ(xof_hex(hasher, out_len), plain::hash_hex(input, out_len));
    }
  }
}

}  // namespace
}  // namespace vorin
