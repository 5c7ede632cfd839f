#include "core/files/sort_names.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace vorin {
namespace {

std::vector<std::string> sorted_by_std(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// The packed comparison must give the order of std::string's < on every kind of
// name: prefixes of one another, names equal in their first eight or sixteen bytes,
// bytes above 0x7f (UTF-8), a zero byte and the empty name.
TEST(SortNamesByBytes, GivesTheOrderOfStringComparison) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"only"},
      {"scene-12", "scene-1", "scene-123", "scene-12.md", "scene-", ""},
      {"chapter-00000001.md", "chapter-00000001", "chapter-00000000.md", "chapter-00000001.md.bak",
       "chapter-0000000"},
      {"\xc3\xa9t\xc3\xa9.md", "ete.md", "\xe2\x80\x94 dash.md", "Zeta.md", "zeta.md", "~tilde.md", "\x7f"},
      {std::string("a\0b", 3), std::string("a", 1), std::string("a\0", 2), "a\x01"},
      {"0123456789abcdefX", "0123456789abcdef", "0123456789abcdefA", "0123456789abcdeg", "0123456789abcde"},
  };
  for (const auto& names : cases) {
    std::vector<std::string> sorted = names;
    std::reverse(sorted.begin(), sorted.end());
    sort_names_by_bytes(sorted);
    EXPECT_EQ(sorted, sorted_by_std(names));
  }

  std::mt19937 random(20240611);
  const std::string alphabet = std::string("ab-.0\x01\x7f\x80\xff", 9);
  std::uniform_int_distribution<std::size_t> length(0, 20), pick(0, alphabet.size() - 1);
  for (int round = 0; round < 50; ++round) {
    std::vector<std::string> names(200);
    for (auto& name : names) {
      name = "scene-";
      for (std::size_t n = length(random); n > 0; --n) name += alphabet[pick(random)];
    }
    std::vector<std::string> sorted = names;
    sort_names_by_bytes(sorted);
    ASSERT_EQ(sorted, sorted_by_std(names)) << "round " << round;
  }
}

}  // namespace
}  // namespace vorin
