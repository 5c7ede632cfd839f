#include "base/scratch_memory.hpp"

#include <sys/mman.h>

#include <new>

namespace vorin {

namespace {

// Blocks this large hold many files each; a larger request is mapped alone.
constexpr std::size_t kBlockBytes = std::size_t{4} << 20;
constexpr std::size_t kAloneFrom = kBlockBytes / 4;

char* map_pages(std::size_t bytes) {
  void* at = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (at == MAP_FAILED) throw std::bad_alloc();
  return static_cast<char*>(at);
}

// What a mapping's start is aligned to, at the least.
constexpr std::size_t kPageAlignment = 4096;

std::size_t round_up(std::size_t value, std::size_t step) { return (value + step - 1) / step * step; }

}  // namespace

ScratchMemory::~ScratchMemory() {
  for (const Block& block : blocks_) ::munmap(block.base, block.size);
}

void* ScratchMemory::do_allocate(std::size_t bytes, std::size_t alignment) {
  if (alignment > kPageAlignment) throw std::bad_alloc();
  if (bytes == 0) bytes = 1;
  blocks_.reserve(blocks_.size() + 1);  // no mapping is made that the list could not keep
  if (bytes >= kAloneFrom) {
    // Kept before the last block, which stays the one filled next.
    Block alone{map_pages(bytes), bytes, bytes};
    blocks_.insert(blocks_.empty() ? blocks_.end() : blocks_.end() - 1, alone);
    return alone.base;
  }
  if (!blocks_.empty()) {
    Block& last = blocks_.back();
    const std::size_t start = round_up(last.used, alignment);
    if (start + bytes <= last.size) {
      last.used = start + bytes;
      return last.base + start;
    }
  }
  blocks_.push_back(Block{map_pages(kBlockBytes), kBlockBytes, bytes});
  return blocks_.back().base;
}

}  // namespace vorin
