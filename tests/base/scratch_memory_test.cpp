#include "base/scratch_memory.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorin {
namespace {

struct Piece {
  std::size_t bytes;
  std::size_t alignment;
};

// Small pieces fill a block and go on in the next; a large one, mapped alone, comes
// between them without ending the block being filled.
TEST(ScratchMemory, GivesAlignedPiecesThatNeverOverlap) {
  std::vector<Piece> pieces;
  for (int i = 0; i < 3000; ++i) pieces.push_back({static_cast<std::size_t>(1 + (i * 7919) % 4000), std::size_t{1} << (i % 7)});
  pieces.insert(pieces.begin() + 500, Piece{std::size_t{3} << 20, 64});
  pieces.insert(pieces.begin() + 1200, Piece{0, 8});
  pieces.push_back({std::size_t{9} << 20, 4096});

  ScratchMemory scratch;
  std::vector<unsigned char*> at;
  for (const Piece& piece : pieces) {
    auto* p = static_cast<unsigned char*>(scratch.allocate(piece.bytes, piece.alignment));
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % piece.alignment, 0u) << piece.bytes << " at " << piece.alignment;
    std::memset(p, static_cast<int>(at.size() % 251), piece.bytes);
    at.push_back(p);
  }
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const auto fill = static_cast<unsigned char>(i % 251);
    for (std::size_t k = 0; k < pieces[i].bytes; ++k) {
      ASSERT_EQ(at[i][k], fill) << "piece " << i << " of " << pieces[i].bytes << " bytes written over at " << k;
    }
  }
}

TEST(ScratchMemory, RefusesAnAlignmentBeyondThePage) {
  ScratchMemory scratch;
  EXPECT_THROW((void)scratch.allocate(16, 8192), std::bad_alloc);
}

TEST(ScratchMemory, HoldsTheTextsOfAMapBuiltInIt) {
  ScratchMemory scratch;
  std::pmr::unordered_map<std::string_view, std::pmr::string> texts(&scratch);
  const std::vector<std::string> paths = {"a.md", "manuscript/Part 1/scene-1.md", "b.md"};
  for (const std::string& path : paths) texts.emplace(path, std::string(5000, path.back()) + path);
  for (const std::string& path : paths) {
    ASSERT_TRUE(texts.contains(path));
    EXPECT_EQ(std::string_view(texts.at(path)), std::string(5000, path.back()) + path);
    EXPECT_EQ(texts.at(path).get_allocator().resource(), &scratch);
  }
}

}  // namespace
}  // namespace vorin
