/*
 * Checks two text comparisons that read runs of digits as numbers, so chapter 2 comes before
 * chapter 10. natural_cmp_folded ignores case at first and then separates spellings that still
 * tie; natural_cmp lets case count at once and treats numbers that differ only in leading zeros as
 * equal. Pair tables go through expect_order, while the list tests check that a whole list falls
 * into one fixed order.
 */
#include "core/text/natural_order.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/shared_case_table.hpp"

namespace vorin {
namespace {

using Ordering = std::strong_ordering;

struct OrderCase {
  std::string a, b;
  Ordering expected;
};

void expect_order(Ordering (*cmp)(std::string_view, std::string_view), const std::vector<OrderCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a + " <=> " + c.b);
    // Swapping the arguments must flip the answer, and 0 <=> result does that flip: less becomes
    // greater and equal stays equal.
    EXPECT_EQ(cmp(c.a, c.b), c.expected);
    // The reverse comparison answers the opposite.
    EXPECT_EQ(cmp(c.b, c.a), 0 <=> cmp(c.a, c.b));
  }
}

// Texts that tie after folding are told apart by their raw characters: File7 precedes file007
// because F sorts before f, and file007 precedes file7 because 0 sorts before 7. That tie-break
// comes last, so a1 still precedes a01b, which is longer. The long digit runs do not fit a 64-bit
// integer, so their order cannot come from converting them to one.
TEST(NaturalOrder, FoldedPairs) {
  expect_order(natural_cmp_folded,
               {
                   {"", "2", Ordering::less},
                   {"2", "chapter 2", Ordering::less},
                   {"chapter 2", "chapter 10", Ordering::less},
                   {"chapter 10", "chapter 10a", Ordering::less},
                   {"chapter 10a", "chapter a", Ordering::less},
                   {"File7", "file007", Ordering::less},
                   {"file007", "file7", Ordering::less},
                   {"a1", "a01b", Ordering::less},
                   {"10", "a", Ordering::less},
                   {"\xC3\x89mile", "\xC3\xA9mile", Ordering::less},
                   {"Chapter", "chapter", Ordering::less},
                   {"same", "same", Ordering::equal},
                   {"x", "X", Ordering::greater},
                   {"n123456789012345678901234567890", "n123456789012345678901234567891", Ordering::less},
                   {"n99999999999999999999999999999", "n100000000000000000000000000000", Ordering::less},
                   {"ab", "abc", Ordering::less},
                   {"\xD9\xA3", "3", Ordering::greater},  // Arabic-Indic three is a text character
               });
}

TEST(NaturalOrder, FoldedSortIsStable) {
  std::vector<std::string> names = {"chapter a", "chapter 10a", "", "chapter 10", "2", "chapter 2",
                                    "file7",     "File7",       "file007"};
  // std::sort may place equal elements in any order, so one fixed result needs the comparison to
  // separate names such as file007 and file7.
  std::sort(names.begin(), names.end(), [](const auto& x, const auto& y) { return natural_cmp_folded(x, y) < 0; });
  const std::vector<std::string> expected = {"",        "2",     "chapter 2", "chapter 10", "chapter 10a",
                                             "chapter a", "File7", "file007",   "file7"};
  EXPECT_EQ(names, expected);
}

// The lists live in tests/data/natural-order/natural_order_cases.json, which the front end's tests
// read too (frontend/tests/shared/natural-order.test.ts): the shelves the page sorts itself list
// names as the core's listings do.
TEST(NaturalOrder, FoldedListsSharedWithThePage) {
  nlohmann::json lists;
  // Stops here if the table can't be read, since looping over an empty value would check nothing
  // and pass.
  ASSERT_TRUE(test::read_shared_case_table("natural-order/natural_order_cases.json", "sorted", lists));
  for (const nlohmann::json& c : lists) {
    SCOPED_TRACE(c.value("name", c.dump()));
    const std::vector<std::string> names = c.at("names");
    // Each name is compared with every name, itself included, and must answer as their positions
    // do. A list in the table must therefore be in sorted order and hold no two names that compare
    // equal.
    for (std::size_t i = 0; i < names.size(); ++i)
      for (std::size_t j = 0; j < names.size(); ++j)
        EXPECT_EQ(natural_cmp_folded(names[i], names[j]), i <=> j) << names[i] << " against " << names[j];
  }
}

TEST(NaturalOrder, CaseSensitivePairs) {
  expect_order(natural_cmp,
               {
                   {"file2", "file10", Ordering::less},
                   {"a01", "a1", Ordering::equal},
                   {"B", "a", Ordering::less},
                   {"Ch2", "ch9", Ordering::less},
                   {"ch9", "ch10", Ordering::less},
                   {"ch", "ch1", Ordering::less},
                   {"", "", Ordering::equal},
                   {"a00", "a0", Ordering::equal},
                   {"\xC3\xA9", "z", Ordering::greater},
                   {"x\xF0\x9F\x98\x80", "x\xEF\xBC\xA1", Ordering::greater},  // by code point, not UTF-16
               });
}

}  // namespace
}  // namespace vorin
