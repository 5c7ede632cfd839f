// Making a family around an existing entry while another program saves that
// entry: its save is kept; the links are added on what it saved, or, when it
// keeps saving, the entry is left as it saved it and counted.
#include <gtest/gtest.h>

#include "core/families/family_operations.hpp"
#include "support/fault_fs.hpp"
#include "support/family_names.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

using test::FaultFs;
using test::FsOp;

const std::string kMaraPath = "codex/characters/Mara Reed.md";

std::string mara_text(const std::string& body) {
  return "---\nid: mara0001\ntitle: Mara Reed\nkind: character\n---\n" + body + "\n";
}

GeneratedName reed(const std::string& given) { return test::english_name(given, "Reed"); }

// Saves the entry from outside just before each of the next `times` swaps of a
// checked write, each time with other words. A write that finds it lost the race
// swaps the other program's file back: that second swap is let pass.
void save_outside_before_swaps(FaultFs& faults, const Path& file, int times, int round = 1) {
  if (times == 0) return;
  faults.before_next(FsOp::Exchange, [&faults, file, times, round] {
    test::write_file(file, mara_text("Saved outside, round " + std::to_string(round) + "."));
    faults.before_next(FsOp::Exchange, [&faults, file, times, round] {
      save_outside_before_swaps(faults, file, times - 1, round + 1);
    });
  });
}

TEST(FamilyCreateOutsideSave, AnOutsideSaveIsKeptAndAnEntryThatKeepsChangingIsCounted) {
  struct Case {
    std::string name;
    int outside_saves;
    std::uint32_t skipped;
    bool linked;  // the person's entry got its link
  };
  const Case cases[] = {
      {"no outside save", 0, 0, true},
      {"one save lands between the read and the write", 1, 0, true},
      {"the entry changes under every try", 3, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::write_project(dir.path(), {{kMaraPath, mara_text("Her own words.")}});
    auto faults = std::make_shared<FaultFs>();
    OpenProjectPtr project = test::open_for_test_with_fs(faults, dir.path());
    save_outside_before_swaps(*faults, dir / kMaraPath, c.outside_saves);

    FamilyPlan plan;
    plan.person = FamilyPerson{reed("Mara"), std::string("mara0001")};
    plan.members.push_back(FamilyMember{FamilyRole::Sibling, std::nullopt, reed("Tom")});
    auto made = family_create(*project, plan);
    ASSERT_TRUE(made.ok()) << made.error().display();
    EXPECT_EQ(made->skipped, c.skipped);
    EXPECT_EQ(made->entries.size(), 2u);

    const std::string text = test::read_file(dir / kMaraPath);
    const std::string last_words =
        c.outside_saves == 0 ? "Her own words." : "Saved outside, round " + std::to_string(c.outside_saves) + ".";
    EXPECT_NE(text.find(last_words), std::string::npos) << text;
    EXPECT_EQ(text.find("family: [{ relation: sibling, of: " + made->ids[1] + " }]") != std::string::npos, c.linked)
        << text;
    if (!c.linked) {
      EXPECT_EQ(text, mara_text(last_words));
    }
  }
}

}  // namespace
}  // namespace vorin
