/*
 * Checks the one-line form of an entry: aliases are joined with `; `, and an empty list still
 * leaves its tab, keeping four fields.
 */
#include "core/codex/codex_entry_tsv_line.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vorin {
namespace {

TEST(CodexEntryTsvLine, FourTabSeparatedFields) {
  const std::vector<std::string> aliases = {"Bob", "Robert"};
  EXPECT_EQ(codex_entry_tsv_line("c1", "character", "Robert Smith", aliases), "c1\tcharacter\tRobert Smith\tBob; Robert\n");
  EXPECT_EQ(codex_entry_tsv_line("p1", "spells", "Fire", {}), "p1\tspells\tFire\t\n");
}

}  // namespace
}  // namespace vorin
