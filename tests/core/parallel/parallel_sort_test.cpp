#include "core/parallel/parallel_sort.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace vorin {
namespace {

// Any size and any number of threads (chunks that pair evenly or leave one over)
// gives what std::sort gives.
TEST(ParallelSort, SortsAsStdSortDoes) {
  std::mt19937 random(7);
  for (const std::size_t size : {0u, 1u, 5u, 2047u, 4096u, 9000u, 20000u}) {
    for (const std::size_t threads : {1u, 2u, 3u, 5u, 8u, 16u}) {
      SCOPED_TRACE(std::to_string(size) + " on " + std::to_string(threads));
      std::vector<std::string> items;
      for (std::size_t i = 0; i < size; ++i) items.push_back("s" + std::to_string(random() % (size + 1)));
      std::vector<std::string> expected = items;
      std::sort(expected.begin(), expected.end());
      parallel_sort(items, threads);
      EXPECT_EQ(items, expected);
    }
  }
}

}  // namespace
}  // namespace vorin
