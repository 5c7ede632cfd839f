// The binder order of a folder's children, shared by the app's rescan and
// vorin-mcp's outline.

#include "core/binder/child_order.hpp"

#include <gtest/gtest.h>

namespace vorin {
namespace {

TEST(BinderChildOrder, ListedIdsFirstThenNamesFolded) {
  struct Case {
    const char* what;
    // Each key is an id, empty if the child has none, and a file name.
    std::vector<ChildOrderKey> children;
    std::vector<std::string> order;
    // Positions in children, not names, so that equal entries can be told apart.
    std::vector<std::size_t> expected;
  };
  // In the first case apple comes first. B.md and both b.md are equal when folded, so the exact
  // name puts B.md (4) ahead, and the two identical names keep their given order, 3 then 5. In the
  // second, y has an id but isn't listed, so it sorts by name.
  const std::vector<Case> cases = {
      {"no order: lower-cased name, then exact name, then as given",
       {{"", "cherry.md"}, {"", "Banana.md"}, {"", "apple.md"}, {"", "b.md"}, {"", "B.md"}, {"", "b.md"}},
       {},
       {2, 4, 3, 5, 1, 0}},
      {"listed first in list order; a repeat and a stranger in the list change nothing",
       {{"x", "a.md"}, {"y", "b.md"}, {"", "C.md"}, {"z", "d.md"}},
       {"z", "gone", "x", "z"},
       {3, 0, 1, 2}},
      {"children sharing a listed id keep their given order",
       {{"same", "b.md"}, {"other", "a.md"}, {"same", "a.md"}},
       {"same"},
       {0, 2, 1}},
      {"an empty id in the list places no child without an id",
       {{"", "b.md"}, {"", "a.md"}},
       {""},
       {1, 0}},
      {"no children", {}, {"x"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(binder_child_order(c.children, c.order), c.expected);
  }
}

}  // namespace
}  // namespace vorin
