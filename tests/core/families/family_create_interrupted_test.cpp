// Making a family of 21 entries with the process killed at any write: after the
// next open no entry names a relative whose entry does not exist, and no
// temporary file of the killed writes is left.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "core/codex/codex_index_operations.hpp"
#include "core/families/family_journal.hpp"
#include "core/families/family_operations.hpp"
#include "support/fault_fs.hpp"
#include "support/family_names.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"
#include "support/test_in_child.hpp"

namespace vorin {
namespace {

using test::FaultFs;
using test::FsOp;

namespace fs = std::filesystem;

GeneratedName person_name(const std::string& given, NameGender gender) {
  return test::english_name(given, "Reed", gender);
}

// A person with twenty relatives of every role.
FamilyPlan large_plan() {
  // Each call has to build the same plan, because the retry after a kill recognises the unfinished
  // family by it. Given names are all different, since the comparison further down uses titles as
  // keys.
  FamilyPlan plan;
  plan.person.name = person_name("Ann", NameGender::Female);
  const auto add = [&](FamilyRole role, std::optional<FamilySide> side, const std::string& given, NameGender gender) {
    plan.members.push_back(FamilyMember{role, side, person_name(given, gender)});
  };
  add(FamilyRole::Father, std::nullopt, "Bob", NameGender::Male);
  add(FamilyRole::Mother, std::nullopt, "Cat", NameGender::Female);
  add(FamilyRole::Spouse, std::nullopt, "Dan", NameGender::Male);
  add(FamilyRole::Grandparent, FamilySide::Paternal, "Gus", NameGender::Male);
  add(FamilyRole::Grandparent, FamilySide::Paternal, "Gia", NameGender::Female);
  add(FamilyRole::Grandparent, FamilySide::Maternal, "Hal", NameGender::Male);
  add(FamilyRole::Grandparent, FamilySide::Maternal, "Hev", NameGender::Female);
  // Seven siblings and six children join the seven relatives above to make twenty, so with the
  // person there are 21 entries.
  for (const char* given : {"Ike", "Jo", "Kit", "Lou", "Max", "Ned", "Oto"})
    add(FamilyRole::Sibling, std::nullopt, given, NameGender::Either);
  for (const char* given : {"Pam", "Quin", "Rex", "Sue", "Tam", "Uma"})
    add(FamilyRole::Child, std::nullopt, given, NameGender::Either);
  return plan;
}

// The child's side: opens the project and makes the family, killed before the
// n-th call of the operation (task: "<op>\n<n>\n<project>").
TEST(FamilyCreateInterrupted, DISABLED_FamilyCreateKilledInChild) {
  // The DISABLED_ prefix keeps this test out of a normal run, and without a task it skips even
  // when disabled tests are asked for.
  const std::optional<std::string> task = test::child_task();
  if (!task) GTEST_SKIP() << "run only by the kill test";
  std::istringstream lines(*task);
  std::string op, n, root;
  // The order of these reads must match the task string built by the parent test.
  std::getline(lines, op);
  std::getline(lines, n);
  std::getline(lines, root);
  auto faults = std::make_shared<FaultFs>();
  OpenProjectPtr project = test::open_for_test_with_fs(faults, root);
  // Armed only after the project is open, so the calls made by opening do not count towards n. The
  // parent leaves them out of its totals in the same way.
  test::kill_before_nth(*faults, static_cast<FsOp>(std::stoi(op)), std::stoi(n));
  (void)family_create(*project, large_plan());
  // Reached only if the kill did not happen; the exit status 0 then fails the parent's check for
  // SIGKILL.
  std::_Exit(0);
}

std::vector<std::string> temporaries_in(const Path& root) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().filename().string().ends_with(".vorin-tmp")) found.push_back(entry.path().string());
  }
  return found;
}

// Each entry's title with its links, the ids replaced by the titles they name.
std::map<std::string, std::multiset<std::string>> family_by_title(const std::vector<CodexEntry>& entries) {
  // Ids can differ from one run to the next, so two families are compared by title. The multiset
  // keeps a link that was written twice visible, where a set would hide it.
  std::map<std::string, std::string> titles;
  for (const CodexEntry& entry : entries) titles[entry.id] = entry.title;
  std::map<std::string, std::multiset<std::string>> family;
  for (const CodexEntry& entry : entries) {
    // Taking the reference creates the element, so an entry without links is still in the result.
    auto& links = family[entry.title];
    for (const FamilyLink& link : entry.family)
      links.insert(std::string(family_relation_word(link.relation)) + " of " + titles[link.of]);
  }
  return family;
}

// A first run without faults records the finished family and how many calls it took. Then each of
// those calls gets its own project, a child killed just before it, a check of what the next open
// finds, and a second try that must end in the same family.
TEST(FamilyCreateInterrupted, AKillAtAnyWriteLeavesNoLinkToAMissingEntryAndTheRetryFinishesTheFamily) {
  std::map<FsOp, std::size_t> calls;
  std::map<std::string, std::multiset<std::string>> whole;
  {
    test::TempDir dir;
    test::write_project(dir.path(), {});
    auto counting = std::make_shared<FaultFs>();
    OpenProjectPtr project = test::open_for_test_with_fs(counting, dir.path());
    // Opening the project may write files as well, so its calls are noted here and subtracted
    // after the family is made.
    std::map<FsOp, std::size_t> before;
    for (const FsOp op : {FsOp::WriteNew, FsOp::Rename}) before[op] = counting->calls_of(op).size();
    auto made = family_create(*project, large_plan());
    ASSERT_TRUE(made.ok()) << made.error().display();
    ASSERT_EQ(made->entries.size(), 21u);
    whole = family_by_title(made->entries);
    for (const FsOp op : {FsOp::WriteNew, FsOp::Rename}) calls[op] = counting->calls_of(op).size() - before[op];
  }
  // Guards the loop below: with too low a count it would test few kills or none and still pass.
  // Every entry is a new file, hence at least 21.
  ASSERT_GE(calls[FsOp::WriteNew], 21u);

  for (const auto& [op, count] : calls) {
    // Counts from 1 up to and including the total because the kill comes before the n-th call: n =
    // 1 leaves none of these calls done, and the last n leaves just one undone.
    for (std::size_t n = 1; n <= count; ++n) {
      SCOPED_TRACE("op " + std::to_string(static_cast<int>(op)) + " call " + std::to_string(n));
      test::TempDir dir;
      test::write_project(dir.path(), {});
      const std::string task = std::to_string(static_cast<int>(op)) + "\n" + std::to_string(n) + "\n" +
                               dir.path().string();
      // A process ended by a signal is reported as 128 plus the signal number. Any other value
      // means that the child finished or failed before it reached the chosen call.
      EXPECT_EQ(test::run_test_in_child("FamilyCreateInterrupted", "DISABLED_FamilyCreateKilledInChild", task),
                128 + SIGKILL);

      OpenProjectPtr reopened = test::open_for_test(dir.path());
      // The guard lives only inside the lambda, so the project lock is given back before
      // family_create is called on the same project.
      const std::vector<CodexEntry> entries = [&] {
        ProjectGuard guard = project_lock(*reopened);
        return codex_list_locked(*guard);
      }();
      std::set<std::string> ids;
      // All ids are gathered first, as a link may name an entry that comes later in the list.
      for (const CodexEntry& entry : entries) ids.insert(entry.id);
      for (const CodexEntry& entry : entries) {
        for (const FamilyLink& link : entry.family) {
          EXPECT_TRUE(ids.contains(link.of)) << entry.title << " names " << link.of << ", which has no entry ("
                                             << entries.size() << " entries)";
        }
      }
      EXPECT_EQ(temporaries_in(dir.path()), std::vector<std::string>{});

      // Making the same family again finishes it: one entry a person, every link.
      auto again = family_create(*reopened, large_plan());
      ASSERT_TRUE(again.ok()) << again.error().display();
      EXPECT_EQ(again->entries.size(), 21u);
      // An entry made twice or a missing link would show here, even where the number of entries is
      // right.
      EXPECT_EQ(family_by_title(again->entries), whole);
      EXPECT_FALSE(fs::exists(dir / std::string(kFamilyJournalPath)));
    }
  }
}

}  // namespace
}  // namespace vorin
