// Comparing a document between versions, or between a version and its text now.

#include <gtest/gtest.h>

#include "core/history/history_compare.hpp"
#include "core/history/version_making.hpp"
#include "core/project/project_rescan.hpp"
#include "support/history_fixture.hpp"

namespace vorin::test {
namespace {

std::string doc(const std::string& id, const std::string& body) { return "---\nid: " + id + "\n---\n" + body; }

// Uses EXPECT because ASSERT returns without a value and so cannot stand in a function that
// returns one. On failure the caller gets an empty Version and the test goes on.
Version version_now(HistoryProject& p) {
  auto made = history_checkpoint(p.history(), CheckpointReason::Manual);
  EXPECT_TRUE(made.ok() && made.value());
  return made.ok() && made.value() ? *made.value() : Version{};
}

// Writes a diff as one line, each piece with its sign and a closing bar: "cat" replaced by "dog"
// reads "-cat|+dog|".
std::string joined(const Diff& diff) {
  std::string out;
  for (const DiffOp& op : diff.ops) {
    out += op.kind == DiffOpKind::Equal ? "=" : op.kind == DiffOpKind::Insert ? "+" : "-";
    out += op.text + "|";
  }
  return out;
}

TEST(HistoryCompare, VersionsAndTheTextNow) {
  HistoryProject p;
  p.open({{"manuscript/a.md", doc("a1", "the cat sat\n")}});
  const Version first = version_now(p);
  p.touch("manuscript/a.md", doc("a1", "the dog sat\n"));
  const Version second = version_now(p);
  p.touch("manuscript/a.md", doc("a1", "the dog stood\n"));
  p.touch("manuscript/b.md", doc("b1", "new\n"));
  {
    // b.md was put on disk after both versions were made, and the rescan lets the project take it
    // in. The lock is released at the end of the block, before the comparisons.
    auto guard = project_lock(*p.project);
    (void)project_rescan(*guard);
  }
  const auto between = history_compare(p.history(), "a1", first.id, second.id, DiffGranularity::Word);
  ASSERT_TRUE(between.ok()) << between.error().display();
  EXPECT_EQ(joined(*between), "=the |-cat|+dog|= sat\n|");
  // Without a second version the text now is the newer side, so "stood" is the insertion.
  const auto now = history_compare(p.history(), "a1", second.id, std::nullopt, DiffGranularity::Word);
  ASSERT_TRUE(now.ok());
  EXPECT_EQ(joined(*now), "=the dog |-sat|+stood|=\n|");
  // Made after the version: the empty text against its body now.
  const auto made_later = history_compare(p.history(), "b1", first.id, std::nullopt, DiffGranularity::Char);
  ASSERT_TRUE(made_later.ok());
  EXPECT_EQ(joined(*made_later), "+new\n|");

  // An unknown document is named by its id. An unknown version gets one answer, whether the id is
  // well formed but matches nothing, like the forty f's, or no id at all, like "xyz".
  EXPECT_EQ(history_compare(p.history(), "zz", first.id, std::nullopt, DiffGranularity::Word).error(),
            AppError::not_found("zz"));
  EXPECT_EQ(history_compare(p.history(), "a1", std::string(40, 'f'), std::nullopt, DiffGranularity::Word).error(),
            AppError::not_found("that version"));
  EXPECT_EQ(history_compare(p.history(), "a1", first.id, std::string("xyz"), DiffGranularity::Word).error(),
            AppError::not_found("that version"));
}

}  // namespace
}  // namespace vorin::test
