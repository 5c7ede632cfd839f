// Comparing and resolving sync conflicts on an opened project with its history:
// the resume matrix (a failure at every write of mine, theirs and merged, then the
// choice again), an interruption after the rename, a vanished twin beside a changed
// target, stale revisions, targets that may not be written, and the deferred case.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>

#include "core/conflicts/conflict_operations.hpp"
#include "core/conflicts/conflict_refusal.hpp"
#include "core/conflicts/conflict_resolution.hpp"
#include "core/conflicts/conflict_store_names.hpp"
#include "core/history/history_listing.hpp"
#include "core/history/version_reading.hpp"
#include "core/values/content_hash.hpp"
#include "support/fault_fs.hpp"
#include "support/temp_dir.hpp"
#include "support/history_fixture.hpp"

namespace vorin::test {
namespace {

namespace fs = std::filesystem;

const std::string kMine = "---\nid: d1\ntitle: A\n---\nThe lamp was lit.\n";
const std::string kTheirs = "---\nid: d1\ntitle: A\n---\nThe lamp was out.\n";
const std::string kOther = "---\nid: d2\ntitle: B\n---\nUntouched.\n";

const FileList kBook = {{"manuscript/_folder.yaml", "id: m1\norder: [d1, d2]\n"},
                        {"manuscript/a.md", kMine},
                        {"manuscript/b.md", kOther},
                        {"manuscript/a.sync-conflict-20240501-101500.md", kTheirs}};

struct Conflicts {
  HistoryProject p;
  std::shared_ptr<FaultFs> fault = std::make_shared<FaultFs>();

  explicit Conflicts(const FileList& files = kBook) { p.open(files, fault); }
  std::string instance() {
    auto state = project_lock(*p.project);
    return state->open_context->instance;
  }
  std::vector<ConflictInfo> listed() {
    auto list = conflicts_open(*p.project, std::nullopt);
    EXPECT_TRUE(list.ok()) << list.error().display();
    return list.ok() ? list->conflicts : std::vector<ConflictInfo>{};
  }
  std::string only_id() {
    auto all = listed();
    EXPECT_EQ(all.size(), 1u);
    return all.empty() ? "" : all[0].id;
  }
  Result<ConflictOutcome> choose(const std::string& id, const Resolution& resolution,
                                 std::optional<std::string> revision = std::nullopt, bool prepared_only = false) {
    return choose_conflict(*p.project, instance(), id, revision, resolution, prepared_only);
  }
  Result<ConflictCompare> compare(const std::string& id) {
    return conflict_compare(*p.project, instance(), id, DiffGranularity::Word);
  }
  std::string get(const std::string& rel) { return read_file(p.root() / rel); }
  bool has(const std::string& rel) { return fs::exists(fs::symlink_status(p.root() / rel)); }
  std::vector<std::string> names_in(const std::string& rel) {
    std::vector<std::string> names;
    if (!fs::exists(p.root() / rel)) return names;
    for (const auto& entry : fs::directory_iterator(p.root() / rel)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

std::string kind_of(const Result<ConflictOutcome>& outcome) {
  if (!outcome.ok()) return "error " + outcome.error().display();
  if (std::holds_alternative<ConflictApplied>(*outcome)) return "applied";
  if (std::holds_alternative<ConflictCleanupPending>(*outcome)) return "cleanup_pending";
  return "refused";
}

// The files of the project a resolution may not touch: everything but the target,
// the program's working folders and the history.
std::vector<std::pair<std::string, std::string>> untouchable(const fs::path& root, const std::string& target) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const std::string& rel : list_tree(root)) {
    if (rel == target || rel.starts_with(".vorin/") || rel.starts_with(".git/")) continue;
    files.emplace_back(rel, read_file(root / rel));
  }
  return files;
}

struct Choice {
  std::string name;
  Resolution resolution;
  std::string written;                  // what the target holds afterwards
  std::vector<std::string> recovery;    // the recovery copies, by their names with the id as "ID"
};

std::vector<std::string> with_id(std::vector<std::string> names, const std::string& id) {
  for (std::string& name : names) {
    if (auto at = name.find("ID"); at != std::string::npos) name.replace(at, 2, id);
  }
  std::sort(names.begin(), names.end());
  return names;
}

const std::vector<Choice> kChoices = {
    {"mine", ResolutionMine{}, kMine, {"ID"}},
    {"theirs", ResolutionTheirs{}, kTheirs, {}},
    {"merged", ResolutionMerged{"The lamp was lit, then out.\n"},
     "---\nid: d1\ntitle: A\n---\nThe lamp was lit, then out.\n", {"ID"}},
};

// A failure at the n-th call of each writing operation, for every n the choice
// reaches, then the choice again until it is done: the chosen text is on the
// disk, the recovery copies are those of an undisturbed choice, nothing of the
// conflict is left in the store and nothing else changed.
TEST(ConflictResolution, ResumeMatrix) {
  for (const Choice& choice : kChoices) {
    for (const FsOp op : {FsOp::WriteNew, FsOp::Rename, FsOp::RemoveFile, FsOp::SyncDir}) {
      for (int passes = 0;; ++passes) {
        SCOPED_TRACE(choice.name + " op " + std::to_string(static_cast<int>(op)) + " after " +
                     std::to_string(passes));
        Conflicts c;
        const std::string id = c.only_id();
        const auto before = untouchable(c.p.root(), "manuscript/a.md");
        c.fault->fail_after(op, EIO, passes);
        testing::internal::CaptureStderr();
        auto first = c.choose(id, choice.resolution);
        const bool met = !c.fault->failures_pending();
        c.fault->clear_failures();
        std::string outcome = kind_of(first);
        for (int tries = 0; outcome != "applied" && tries < 3; ++tries) outcome = kind_of(c.choose(id, choice.resolution));
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(outcome, "applied");
        EXPECT_EQ(c.get("manuscript/a.md"), choice.written);
        std::vector<std::string> recovery = c.names_in(".vorin/recovery");
        if (choice.name == "theirs" && !recovery.empty()) {
          // The text replaced stays findable: in history, or as a recovery copy.
          EXPECT_EQ(recovery, with_id({"previous-ID"}, id));
        } else {
          EXPECT_EQ(recovery, with_id(choice.recovery, id));
        }
        for (const std::string& name : recovery) {
          const std::string text = c.get(".vorin/recovery/" + name);
          EXPECT_TRUE(text == kTheirs || text == kMine) << name;
        }
        EXPECT_TRUE(c.names_in(".vorin/conflicts").empty());
        EXPECT_TRUE(c.listed().empty());
        EXPECT_EQ(untouchable(c.p.root(), "manuscript/a.md"), before);
        if (!met) break;
      }
    }
  }
}

TEST(ConflictResolution, MineKeepsTheTargetAndTheKeptTextInRecovery) {
  Conflicts c;
  const std::string id = c.only_id();
  auto outcome = c.choose(id, ResolutionMine{});
  ASSERT_EQ(kind_of(outcome), "applied");
  const auto& applied = std::get<ConflictApplied>(*outcome);
  EXPECT_FALSE(applied.result.version.has_value());
  EXPECT_TRUE(applied.result.changed.empty());
  EXPECT_FALSE(applied.result.wrote_target.has_value());
  EXPECT_EQ(c.get("manuscript/a.md"), kMine);
  EXPECT_EQ(c.get(".vorin/recovery/" + id), kTheirs);
}

TEST(ConflictResolution, TheirsWritesTheKeptTextWithTheTargetsId) {
  const std::string other_id = "---\nid: zz9\ntitle: A\n---\nThe lamp was out.\n";
  Conflicts c({{"manuscript/a.md", kMine}, {"manuscript/a.sync-conflict-20240501-101500.md", other_id}});
  auto all = c.listed();
  ASSERT_EQ(all.size(), 1u);
  auto outcome = c.choose(all[0].id, ResolutionTheirs{});
  ASSERT_EQ(kind_of(outcome), "applied");
  EXPECT_EQ(c.get("manuscript/a.md"), "---\nid: d1\ntitle: A\n---\nThe lamp was out.\n");
  const auto& result = std::get<ConflictApplied>(*outcome).result;
  EXPECT_EQ(result.wrote_target, true);
  ASSERT_TRUE(result.version.has_value());
  EXPECT_EQ(result.version->kind, VersionKind::Resolve);
  EXPECT_EQ(result.version->title, std::nullopt);  // not the conflict's title
  ASSERT_EQ(result.changed.size(), 1u);
  EXPECT_EQ(result.changed[0].id, "d1");
}

// A project whose resolution is prepared (its file and twin on disk) but not applied:
// found by failing later and later swaps of a file into place, each try on a fresh project.
std::unique_ptr<Conflicts> prepare_only(const Resolution& resolution) {
  for (int passes = 0; passes < 20; ++passes) {
    auto c = std::make_unique<Conflicts>();
    const std::string id = c->only_id();
    c->fault->fail_after(FsOp::Exchange, EIO, passes);
    auto outcome = c->choose(id, resolution);
    c->fault->clear_failures();
    if (outcome.ok()) break;
    if (c->has(resolve_file_path(id)) && c->has(resolve_data_path(id))) return c;
  }
  ADD_FAILURE() << "never prepared";
  return std::make_unique<Conflicts>();
}

TEST(ConflictResolution, AnInterruptionAfterTheRenameStillFinishes) {
  // The twin reaches the target; the phase that records it fails.
  for (int passes = 0; passes < 20; ++passes) {
    Conflicts c;
    const std::string id = c.only_id();
    c.fault->fail_after(FsOp::Rename, EIO, passes);
    auto outcome = c.choose(id, ResolutionTheirs{});
    c.fault->clear_failures();
    ASSERT_FALSE(outcome.ok()) << "the choice went through before an interruption after the rename";
    if (c.get("manuscript/a.md") != kTheirs) continue;
    ASSERT_TRUE(c.has(resolve_file_path(id)));
    EXPECT_FALSE(c.has(resolve_data_path(id)));
    EXPECT_EQ(kind_of(c.choose(id, ResolutionTheirs{})), "applied");
    EXPECT_EQ(c.get("manuscript/a.md"), kTheirs);
    EXPECT_TRUE(c.names_in(".vorin/conflicts").empty());
    return;
  }
  ADD_FAILURE() << "the target was never written";
}

// A prepared choice whose twin vanished while the target changed under it: the
// kept copy, its record and the recovery copies stay, the saved choice goes, and
// the writer can compare and choose again.
TEST(ConflictResolution, AVanishedTwinBesideAChangedTargetKeepsTheKeptCopy) {
  auto prepared = prepare_only(ResolutionTheirs{});
  Conflicts& c = *prepared;
  const std::string id = c.only_id();
  const auto recovery = c.names_in(".vorin/recovery");
  fs::remove(c.p.root() / resolve_data_path(id));
  c.p.touch("manuscript/a.md", "---\nid: d1\ntitle: A\n---\nA third text.\n");
  auto outcome = c.choose(id, ResolutionTheirs{});
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(refusal_reason_of(outcome.error()), RefusalReason::Stale);
  EXPECT_EQ(c.get(kept_copy_path(id)), kTheirs);
  EXPECT_TRUE(c.has(kept_copy_path(id) + ".json"));
  EXPECT_FALSE(c.has(resolve_file_path(id)));
  EXPECT_EQ(c.names_in(".vorin/recovery"), recovery);
  EXPECT_EQ(c.get("manuscript/a.md"), "---\nid: d1\ntitle: A\n---\nA third text.\n");

  auto compared = c.compare(id);
  ASSERT_TRUE(compared.ok()) << compared.error().display();
  EXPECT_FALSE(compared->pending_resolution.has_value());
  EXPECT_EQ(kind_of(c.choose(id, ResolutionTheirs{}, compared->revision)), "applied");
  EXPECT_EQ(c.get("manuscript/a.md"), kTheirs);
}

TEST(ConflictResolution, APreparedChoiceIsFinishedOrDiscarded) {
  auto prepared = prepare_only(ResolutionTheirs{});
  Conflicts& c = *prepared;
  const std::string id = c.only_id();
  auto compared = c.compare(id);
  ASSERT_TRUE(compared.ok()) << compared.error().display();
  EXPECT_TRUE(compared->pending_finishable);
  EXPECT_FALSE(compared->cleanup_pending);
  EXPECT_EQ(compared->pending_resolution, Resolution(ResolutionTheirs{}));
  // Prepared-only for another resolution is stale; discard drops it; then nothing is prepared.
  EXPECT_EQ(refusal_reason_of(c.choose(id, ResolutionMine{}, compared->revision, true).error()), RefusalReason::Stale);
  auto discarded = conflict_discard(*c.p.project, c.instance(), id, compared->revision, ResolutionTheirs{});
  ASSERT_TRUE(discarded.ok()) << discarded.error().display();
  EXPECT_FALSE(discarded->pending_resolution.has_value());
  EXPECT_FALSE(c.has(resolve_file_path(id)));
  EXPECT_FALSE(c.has(resolve_data_path(id)));
  EXPECT_EQ(c.get("manuscript/a.md"), kMine);
  EXPECT_EQ(refusal_reason_of(c.choose(id, ResolutionTheirs{}, discarded->revision, true).error()),
            RefusalReason::Stale);
  EXPECT_EQ(kind_of(c.choose(id, ResolutionTheirs{}, discarded->revision)), "applied");
}

TEST(ConflictResolution, AConflictWhoseKeptCopyIsGoneStillCompares) {
  auto prepared = prepare_only(ResolutionTheirs{});
  Conflicts& c = *prepared;
  const std::string id = c.only_id();
  fs::remove(c.p.root() / kept_copy_path(id));
  auto compared = c.compare(id);
  ASSERT_TRUE(compared.ok()) << compared.error().display();
  EXPECT_EQ(compared->detail.theirs, "");
  EXPECT_EQ(compared->saved_refusal, RefusalReason::Stale);
  EXPECT_EQ(c.get("manuscript/a.md"), kMine);
}

// A kept copy that is a link (placed by a sync tool or by hand) is compared without
// its text, refused for anything but keeping mine, and dropped by keeping mine:
// the link itself goes, what it points to is never read or touched.
TEST(ConflictResolution, AKeptCopyThatIsALinkIsDroppedByKeepingMine) {
  Conflicts c;
  const std::string id = c.only_id();
  TempDir outside;
  write_file(outside.path() / "theirs.md", "outside words\n");
  fs::remove(c.p.root() / kept_copy_path(id));
  fs::create_symlink(outside.path() / "theirs.md", c.p.root() / kept_copy_path(id));

  auto compared = c.compare(id);
  ASSERT_TRUE(compared.ok()) << compared.error().display();
  EXPECT_EQ(compared->detail.theirs, "");
  EXPECT_EQ(compared->saved_refusal, RefusalReason::UnsafeTarget);
  for (const Resolution& refused : {Resolution(ResolutionTheirs{}), Resolution(ResolutionMerged{"x"})}) {
    auto outcome = c.choose(id, refused, compared->revision);
    EXPECT_EQ(kind_of(outcome), "error " + no_safe_place().display());
  }
  ASSERT_EQ(c.listed().size(), 1u);

  auto kept = c.choose(id, ResolutionMine{}, compared->revision);
  ASSERT_EQ(kind_of(kept), "applied");
  EXPECT_FALSE(c.has(kept_copy_path(id)));
  EXPECT_FALSE(c.has(kept_copy_path(id) + ".json"));
  EXPECT_TRUE(c.listed().empty());
  EXPECT_EQ(c.get("manuscript/a.md"), kMine);
  EXPECT_EQ(read_file(outside.path() / "theirs.md"), "outside words\n");
}

TEST(ConflictResolution, AcknowledgingMarksTheNoticeOnce) {
  Conflicts c;
  const std::string id = c.only_id();
  ASSERT_EQ(c.listed()[0].notice_unread, true);
  auto first = conflict_acknowledge(*c.p.project, c.instance(), id);
  ASSERT_TRUE(first.ok()) << first.error().display();
  EXPECT_FALSE(first->conflicts[0].notice_unread.has_value());
  EXPECT_EQ(c.get(".vorin/conflicts/" + notice_name(id)), content_hash(c.get(kept_copy_path(id) + ".json")));
  auto second = conflict_acknowledge(*c.p.project, c.instance(), id);
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(second->sequence, first->sequence);
  EXPECT_FALSE(c.listed()[0].notice_unread.has_value());
  EXPECT_EQ(conflict_acknowledge(*c.p.project, "an older open", id).error(), AppError::no_project());
}

// A folder listing that fails once the target is written: the rescan after it fails.
TEST(ConflictResolution, AFailedRescanLeavesTheChoiceAppliedForTheNextTry) {
  for (int passes = 0; passes < 40; ++passes) {
    Conflicts c;
    const std::string id = c.only_id();
    c.fault->fail_after(FsOp::ListDir, EIO, passes);
    testing::internal::CaptureStderr();
    auto outcome = c.choose(id, ResolutionTheirs{});
    const std::string log = testing::internal::GetCapturedStderr();
    c.fault->clear_failures();
    if (kind_of(outcome) != "cleanup_pending") continue;
    EXPECT_NE(log.find("[vorin] conflict cleanup pending: the binder needs another try\n"), std::string::npos) << log;
    EXPECT_NE(c.get(resolve_file_path(id)).find("\"phase\": \"Applied\""), std::string::npos);
    EXPECT_EQ(c.get("manuscript/a.md"), kTheirs);
    auto again = c.choose(id, ResolutionTheirs{});
    ASSERT_EQ(kind_of(again), "applied");
    const auto& result = std::get<ConflictApplied>(*again).result;
    ASSERT_TRUE(result.version.has_value());
    EXPECT_EQ(result.version->kind, VersionKind::Resolve);
    EXPECT_TRUE(c.names_in(".vorin/conflicts").empty());
    return;
  }
  ADD_FAILURE() << "no listing failure met the rescan";
}

TEST(ConflictResolution, AStaleRevisionIsRefusedAndChangesNothing) {
  Conflicts c;
  const std::string id = c.only_id();
  auto first = c.compare(id);
  ASSERT_TRUE(first.ok());
  auto same = c.compare(id);
  EXPECT_EQ(same->revision, first->revision);
  c.p.touch("manuscript/a.md", kMine + "More.\n");
  auto now = c.compare(id);
  EXPECT_NE(now->revision, first->revision);
  const auto before = list_tree(c.p.root());
  auto outcome = c.choose(id, ResolutionTheirs{}, first->revision);
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(refusal_reason_of(outcome.error()), RefusalReason::Stale);
  EXPECT_EQ(list_tree(c.p.root()), before);
  // Compared once, it is no longer chosen without a revision.
  EXPECT_EQ(c.choose(id, ResolutionTheirs{}).error(), AppError::conflict("this comparison"));
  EXPECT_EQ(kind_of(c.choose(id, ResolutionTheirs{}, now->revision)), "applied");
}

TEST(ConflictResolution, ComparisonRefusals) {
  Conflicts c;
  EXPECT_EQ(c.compare("a/b").error(), AppError::not_found("that conflict copy"));
  EXPECT_EQ(c.compare("nothing.md").error(), AppError::not_found("that conflict copy"));
  const std::string id = c.only_id();
  write_file(c.p.root() / resolve_file_path(id), "{broken");
  EXPECT_EQ(c.compare(id).error(), AppError::invalid("the saved resolution does not read"));
  fs::remove(c.p.root() / resolve_file_path(id));
  EXPECT_EQ(conflicts_open(*c.p.project, std::string("an older open")).error(), AppError::no_project());
}

}  // namespace
}  // namespace vorin::test

namespace vorin::test {
namespace {

// Another program saves the target after the comparison, just before the
// resolved text would replace it: its save stays, the choice answers stale and
// stays prepared, and choosing again on a new comparison goes through with the
// saved text kept in the history.
TEST(ConflictResolution, ATargetSavedByAnotherProgramMeanwhileIsNotReplaced) {
  const std::string saved = "---\nid: d1\ntitle: A\n---\nThe lamp was relit elsewhere.\n";
  for (const FsOp op : {FsOp::Read, FsOp::Exchange}) {
    SCOPED_TRACE(op == FsOp::Read ? "before the last look" : "between the last look and the swap");
    Conflicts c;
    const std::string id = c.only_id();
    const fs::path target = c.p.root() / "manuscript/a.md";
    const std::string twin = resolve_data_path(id);
    c.fault->before_next_at(
        op,
        [&](const Path& path) {
          return op == FsOp::Read ? path == target : path.filename() == fs::path(twin).filename();
        },
        [&] { write_file(target, saved); });
    auto first = c.choose(id, ResolutionTheirs{});
    ASSERT_FALSE(first.ok());
    EXPECT_EQ(first.error(), AppError::conflict("this comparison"));
    EXPECT_FALSE(c.fault->failures_pending());
    EXPECT_EQ(c.get("manuscript/a.md"), saved);
    EXPECT_TRUE(c.has(twin));

    c.p.project->history->write_counter->fetch_add(1);
    EXPECT_EQ(kind_of(c.choose(id, ResolutionTheirs{})), "applied");
    EXPECT_EQ(c.get("manuscript/a.md"), kTheirs);
    // The checkpoint before the second choice holds what the other program saved.
    const auto listed = history_list(c.p.history(), std::nullopt);
    ASSERT_TRUE(listed.ok());
    HistoryGuard guard(c.p.history());
    bool held = false;
    for (const Version& version : *listed) {
      auto body = doc_body_at(*c.p.history().history, parse_version_id(version.id).value(), "d1");
      held = held || (body.ok() && body.value() == std::optional<std::string>("The lamp was relit elsewhere.\n"));
    }
    EXPECT_TRUE(held);
  }
}

}  // namespace
}  // namespace vorin::test
