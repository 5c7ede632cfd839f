// The record a family being made keeps: the same plan made again takes its ids
// only while they still fit; any other record is passed over, and none is left
// once the family is whole.
#include "core/families/family_journal.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/families/family_operations.hpp"
#include "platform/json/json_io.hpp"
#include "support/family_names.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

GeneratedName reed(const std::string& given) { return test::english_name(given, "Reed"); }

FamilyPlan plan_of(const std::string& person, const std::string& sibling) {
  FamilyPlan plan;
  plan.person.name = reed(person);
  plan.members.push_back(FamilyMember{FamilyRole::Sibling, std::nullopt, reed(sibling)});
  return plan;
}

std::string journal_text(const FamilyPlan& plan, std::vector<std::string> ids) {
  return to_json_string(FamilyJournal{plan, std::move(ids)}, JsonLayout::pretty);
}

TEST(FamilyJournal, TheSamePlanTakesTheRecordedIdsOnlyWhileTheyFit) {
  const FamilyPlan plan = plan_of("Ann", "Bo");
  const std::vector<std::string> recorded = {"ann00001", "bo000001"};
  struct Case {
    std::string name;
    std::string journal;  // empty: none
    bool takes_recorded;
  };
  const std::vector<Case> cases = {
      {"no record", "", false},
      {"the same plan, its ids free", journal_text(plan, recorded), true},
      {"the same plan, one entry made before the cut", journal_text(plan, {"ann00001", "bo000001"}), true},
      {"another plan", journal_text(plan_of("Ann", "Cy"), recorded), false},
      {"the same plan, an id taken by a place", journal_text(plan, {"ann00001", "town0001"}), false},
      {"the same plan, an id given twice", journal_text(plan, {"ann00001", "ann00001"}), false},
      {"the same plan, an id missing", journal_text(plan, {"ann00001"}), false},
      {"not JSON", "{ plan", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::FileList files = {{"codex/places/Town.md", "---\nid: town0001\ntitle: Town\nkind: place\n---\n"}};
    if (c.name.find("made before") != std::string::npos) {
      files.push_back({"codex/characters/Ann Reed.md", "---\nid: ann00001\ntitle: Ann Reed\nkind: character\n---\n"});
    }
    if (!c.journal.empty()) files.push_back({std::string(kFamilyJournalPath), c.journal});
    test::write_project(dir.path(), files);
    OpenProjectPtr project = test::open_for_test(dir.path());

    auto made = family_create(*project, plan);
    ASSERT_TRUE(made.ok()) << made.error().display();
    EXPECT_EQ(made->ids == recorded, c.takes_recorded);
    // One entry a person, the place beside them, and no record left.
    EXPECT_EQ(made->entries.size(), 3u);
    EXPECT_FALSE(std::filesystem::exists(dir / std::string(kFamilyJournalPath)));
  }
}

}  // namespace
}  // namespace vorin
