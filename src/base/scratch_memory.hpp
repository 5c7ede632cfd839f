#pragma once
// Memory for the passing data of one large piece of work (the bytes of every file a
// whole restore reads and writes), taken from the system in blocks of its own,
// outside the allocator's heap, and given back whole when the work ends. What lives
// on (the store's records) is made in the heap meanwhile: kept apart, the passing
// data leaves no holes between those records for the heap to hold on to.

#include <cstddef>
#include <memory_resource>
#include <vector>

namespace vorin {

// A monotonic resource: nothing is given back before the end, so it holds data made
// once and read until the work ends, not data that grows or is replaced.
class ScratchMemory final : public std::pmr::memory_resource {
 public:
  ScratchMemory() = default;
  ScratchMemory(const ScratchMemory&) = delete;
  ScratchMemory& operator=(const ScratchMemory&) = delete;
  ~ScratchMemory() override;

 private:
  struct Block {
    char* base;
    std::size_t size;
    std::size_t used;
  };

  // Throws std::bad_alloc when the system has no memory to map, as operator new does.
  void* do_allocate(std::size_t bytes, std::size_t alignment) override;
  void do_deallocate(void*, std::size_t, std::size_t) override {}
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

  std::vector<Block> blocks_;  // the last one is filled next
};

}  // namespace vorin
