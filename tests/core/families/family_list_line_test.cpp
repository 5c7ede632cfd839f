/*
 * Checks how new family links are added to a front matter line that already holds a flow list. The
 * writer returns the changed line, or no value when it will not touch it.
 */
#include "core/families/family_list_line.hpp"

#include <gtest/gtest.h>

namespace vorin {
namespace {

TEST(FamilyListLine, NewLinksGoInsideTheLinesOwnFlowList) {
  const std::vector<FamilyLink> two = {{FamilyRelation::Father, "bob"}, {FamilyRelation::Sibling, "cat"}};
  const std::string added = "{ relation: father, of: bob }, { relation: sibling, of: cat }";
  struct Case {
    std::string line;
    std::optional<std::string> written;
  };
  // New links go before the closing bracket, and spacing and comment stay as they were. The
  // bracket in "# kin, [see notes]" and the "#" inside quotes must not mislead the search. A
  // missing, unclosed or non-list value is refused.
  const Case cases[] = {
      {"family: [{relation: aunt, of: x}]", "family: [{relation: aunt, of: x}, " + added + "]"},
      {"family: [ {relation: aunt, of: x} ]   # kin, [see notes]",
       "family: [ {relation: aunt, of: x} , " + added + "]   # kin, [see notes]"},
      {"family: []", "family: [" + added + "]"},
      {"family:\t[  ]  # none yet", "family:\t[" + added + "]  # none yet"},
      {"family: [{ relation: aunt, of: 'a #b' }] # kin", "family: [{ relation: aunt, of: 'a #b' }, " + added + "] # kin"},
      {"family: [{ relation: aunt, of: x }]#x", std::nullopt},
      {"family:", std::nullopt},
      {"family: null", std::nullopt},
      {"family: [open", std::nullopt},
      {"family: {relation: aunt}", std::nullopt},
      {"families: []", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(write_family_list(c.line, two), c.written) << c.line;
  // With no links to add there is no new line either.
  EXPECT_EQ(write_family_list("family: []", {}), std::nullopt);
}

}  // namespace
}  // namespace vorin
