#pragma once
// Sorting a large vector on several threads: chunks sorted at once, then merged
// pairwise, each round's merges at once. Equal elements may end in any order, as
// with std::sort.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/parallel/parallel_for.hpp"

namespace vorin {

// Below this many elements a chunk is not worth a thread.
inline constexpr std::size_t kParallelSortChunk = 2048;

template <class T, class Less = std::less<>>
void parallel_sort(std::vector<T>& items, std::size_t threads, Less less = {}) {
  const std::size_t chunks = std::min(threads, items.size() / kParallelSortChunk);
  if (chunks <= 1) {
    std::sort(items.begin(), items.end(), less);
    return;
  }
  std::vector<std::size_t> bounds(chunks + 1);
  for (std::size_t c = 0; c <= chunks; ++c) bounds[c] = items.size() * c / chunks;
  const auto at = [&](std::size_t chunk) { return items.begin() + static_cast<std::ptrdiff_t>(bounds[chunk]); };
  parallel_for(chunks, chunks, [&](std::size_t c) { std::sort(at(c), at(c + 1), less); });
  for (std::size_t width = 1; width < chunks; width *= 2) {
    const std::size_t pairs = (chunks + 2 * width - 1) / (2 * width);
    parallel_for(pairs, pairs, [&](std::size_t p) {
      const std::size_t first = p * 2 * width;
      const std::size_t middle = std::min(first + width, chunks);
      const std::size_t end = std::min(first + 2 * width, chunks);
      if (middle < end) std::inplace_merge(at(first), at(middle), at(end), less);
    });
  }
}

}  // namespace vorin
