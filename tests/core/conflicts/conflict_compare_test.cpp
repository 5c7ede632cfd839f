// The comparison of a sync conflict: targets that may not be written, the wait
// for the first sync, the folder-order view, the reasons given for refusals,
// recovery copy names and the saved resolution's two layouts.

#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "core/conflicts/conflict_folder_order.hpp"
#include "core/conflicts/conflict_operations.hpp"
#include "core/conflicts/conflict_refusal.hpp"
#include "core/conflicts/conflict_resolution.hpp"
#include "support/disk_project.hpp"
#include "support/history_fixture.hpp"

namespace vorin::test {
namespace {

namespace fs = std::filesystem;

const std::string kStore = ".vorin/conflicts/";

// The extra text is pasted in just before the closing brace, so it must begin with a comma and be
// valid JSON members. The path is not escaped either.
std::string sidecar(const std::string& path, const std::string& extra = "") {
  return "{\"path\": \"" + path + "\", \"source\": \"syncthing\", \"found_at\": \"2024-05-01T10:15:00Z\"" + extra +
         "}";
}

// Keeps a project together with a folder outside it, and supplies the instance that the conflict
// calls ask for. The guard in instance() ends on return, so the lock is already free when
// conflict_compare takes the project.
struct Opened {
  HistoryProject p;
  TempDir outside;
  std::string instance() {
    auto state = project_lock(*p.project);
    return state->open_context->instance;
  }
  Result<ConflictCompare> compare(const std::string& id) {
    return conflict_compare(*p.project, instance(), id, DiffGranularity::Word);
  }
};

// Comparing still succeeds for such a target, but it gives no text for the user's side and carries
// the refusal. Choosing a version then has to fail for the same reason and leave the files as they
// were.
TEST(ConflictCompare, TargetsThatMayNotBeWrittenAreNeitherReadNorWritten) {
  struct Case {
    std::string what;
    std::string sidecar_path;
    std::string extra;
  };
  // In the last case the path is an ordinary one, but the document there has the id d1 while the
  // sidecar names gone1. Writing by path alone would replace the wrong document.
  const std::vector<Case> cases = {
      {"a path through a link to a folder outside", "manuscript/linked/a.md", ", \"id\": \"lk1\""},
      {"a path outside the project", "../outside.md", ", \"id\": \"o1\""},
      {"the program's own recovery folder", ".vorin/recovery/notes.md", ""},
      {"another document now at the path", "manuscript/a.md", ", \"id\": \"gone1\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new project and outside folder are made for each case, so the link can be created again
    // and nothing carries over from the case before.
    Opened o;
    write_file(o.outside / "a.md", "---\nid: lk1\n---\nOutside text.\n");
    fs::create_directories(o.p.root() / "manuscript");
    // The link needs its parent folder, and it is in place before the project is opened, so the
    // first case really leads to a file that exists and could be read.
    fs::create_symlink(o.outside.path(), o.p.root() / "manuscript" / "linked");
    const std::string id = "x.syncthing.1714558500.theirs.md";
    o.p.open({{"manuscript/a.md", "---\nid: d1\n---\nMine.\n"},
              {".vorin/recovery/notes.md", "Recovered.\n"},
              {kStore + id, "---\nid: d1\n---\nTheirs.\n"},
              {kStore + id + ".json", sidecar(c.sidecar_path, c.extra)}});
    const std::string outside_before = read_file(o.outside / "a.md");
    auto compared = o.compare(id);
    ASSERT_TRUE(compared.ok()) << compared.error().display();
    EXPECT_FALSE(compared->detail.mine.has_value());
    EXPECT_EQ(compared->saved_refusal, RefusalReason::UnsafeTarget);
    // The revision just returned is passed on, so the refusal must come from the target and not
    // from an outdated comparison.
    auto chosen = choose_conflict(*o.p.project, o.instance(), id, compared->revision, ResolutionTheirs{}, false);
    ASSERT_FALSE(chosen.ok());
    EXPECT_EQ(refusal_reason_of(chosen.error()), RefusalReason::UnsafeTarget);
    // All the files at risk are checked in every case, whichever of them the sidecar points to.
    EXPECT_EQ(read_file(o.outside / "a.md"), outside_before);
    EXPECT_EQ(read_file(o.p.root() / ".vorin/recovery/notes.md"), "Recovered.\n");
    EXPECT_EQ(read_file(o.p.root() / "manuscript/a.md"), "---\nid: d1\n---\nMine.\n");
  }
}

// While the first sync is pending, a folder file absent from the disk may still arrive, so both
// the comparison and the choice are put off with the reason Deferred.
TEST(ConflictCompare, AMissingFolderFileWaitsForTheFirstSync) {
  Opened o;
  const std::string id = "_folder.syncthing.1714558500.theirs.yaml";
  // The copy belongs to the folder "part", which has no _folder.yaml on disk. The sidecar's
  // parent_id is the id of the manuscript folder above it.
  o.p.open({{"manuscript/_folder.yaml", "id: m1\norder: [part]\n"},
            {"manuscript/part/c.md", "---\nid: c1\n---\nText.\n"},
            {kStore + id, "id: p1\norder: [c1]\n"},
            {kStore + id + ".json", sidecar("manuscript/part/_folder.yaml", ", \"parent_id\": \"m1\"")}});
  ASSERT_FALSE(fs::exists(o.p.root() / "manuscript/part/_folder.yaml"));
  {
    auto state = project_lock(*o.p.project);
    // The flag is set by hand under the lock, and the inner block releases the lock before
    // compare() needs it.
    state->first_sync_pending = true;
  }
  auto waiting = o.compare(id);
  ASSERT_TRUE(waiting.ok()) << waiting.error().display();
  EXPECT_EQ(waiting->saved_refusal, RefusalReason::Deferred);
  auto chosen = choose_conflict(*o.p.project, o.instance(), id, waiting->revision, ResolutionTheirs{}, false);
  ASSERT_FALSE(chosen.ok());
  EXPECT_EQ(chosen.error().display(), "the folder file is waiting for Sync");
  EXPECT_EQ(refusal_reason_of(chosen.error()), RefusalReason::Deferred);
  {
    auto state = project_lock(*o.p.project);
    state->first_sync_pending = false;
  }
  auto after = o.compare(id);
  ASSERT_TRUE(after.ok());
  // Only the waiting must be over; the check leaves open whether another reason for refusal
  // remains.
  EXPECT_NE(after->saved_refusal, RefusalReason::Deferred);
}

// Each entry holds the listed id, its position counted from 0, the title when exactly one child
// has that id, and a status. Two children share "twin", so it is ambiguous and gets no title, and
// "gone" fits no child. The child without an id adds no entry, since the view follows the order
// list and not the folder.
TEST(ConflictCompare, TheFolderOrderView) {
  const std::vector<Child> children = {{"m/a.md", "a1", "Alpha"},
                                       {"m/b.md", "twin", "Bee"},
                                       {"m/c.md", "twin", "Cee"},
                                       {"m/d.md", std::nullopt, "d"}};
  const ConflictOrder view = conflict_order_view(std::string("id: m\norder: [a1, twin, gone]\n"), children);
  ASSERT_TRUE(std::holds_alternative<ConflictOrderEntries>(view));
  const auto& entries = std::get<ConflictOrderEntries>(view).entries;
  EXPECT_EQ(entries, (std::vector<ConflictOrderEntry>{{"a1", 0, std::string("Alpha"), ConflictOrderStatus::Found},
                                                       {"twin", 1, std::nullopt, ConflictOrderStatus::Ambiguous},
                                                       {"gone", 2, std::nullopt, ConflictOrderStatus::Missing}}));
  // No text at all and text that is not a map are kept apart, as Missing and Invalid.
  EXPECT_TRUE(std::holds_alternative<ConflictOrderMissing>(conflict_order_view(std::nullopt, children)));
  EXPECT_TRUE(std::holds_alternative<ConflictOrderInvalid>(conflict_order_view(std::string("[not, a, map]"), children)));

  // The order list and the sequence of the keys do not count as metadata, so a new order alone is
  // no change, while a new title is. Losing a readable file is a change too, but text that is not
  // a map compares the same as no file.
  EXPECT_FALSE(folder_metadata_changed(std::string("id: m\ntitle: T\norder: [a]\n"),
                                       std::string("id: m\norder: [b, a]\ntitle: T\n")));
  EXPECT_TRUE(folder_metadata_changed(std::string("id: m\ntitle: T\n"), std::string("id: m\ntitle: U\n")));
  EXPECT_TRUE(folder_metadata_changed(std::string("id: m\n"), std::nullopt));
  EXPECT_FALSE(folder_metadata_changed(std::string("- a list"), std::nullopt));
}

// Errors of the same kind can have different reasons: of the two made with AppError::invalid, the
// one about "no safe place to write" becomes UnsafeTarget and the other Invalid. Rewording such a
// message can therefore change the reason that is given.
TEST(ConflictCompare, EveryErrorHasItsReason) {
  const std::vector<std::pair<AppError, RefusalReason>> table = {
      {AppError::no_project(), RefusalReason::WrongOpen},
      {AppError::not_found("that conflict copy"), RefusalReason::Stale},
      {AppError::conflict("this comparison"), RefusalReason::Stale},
      {AppError::invalid("the copy has no safe place to write"), RefusalReason::UnsafeTarget},
      {AppError::invalid("the saved document does not read"), RefusalReason::Invalid},
      {AppError::format("vorin.yaml", "bad"), RefusalReason::Invalid},
      {AppError::sync_wait("the folder file is waiting for Sync"), RefusalReason::Deferred},
      {AppError::retry("the binder needs another try"), RefusalReason::Retry},
      {AppError::busy("a.md"), RefusalReason::Retry},
      {AppError::io("a.md", OsError::from_errno(EIO)), RefusalReason::Retry},
      {AppError::already_exists("a.md"), RefusalReason::Retry},
      {AppError::not_a_project("x"), RefusalReason::Retry},
      {AppError::not_implemented("x"), RefusalReason::Retry},
  };
  for (const auto& [error, reason] : table) EXPECT_EQ(refusal_reason_of(error), reason) << error.display();
}

// A name is reused when its file already holds the same text; otherwise the next number is tried.
// Saving "two" again finds "one" under the first name, moves on to "-2" and stops there because
// the text matches. The number goes before the last extension, and at the very end for ".hidden",
// whose leading dot does not start an extension.
TEST(ConflictCompare, RecoveryCopiesTakeTheNextFreeNameOrReuseTheirText) {
  DiskProject d;
  EXPECT_EQ(save_recovery_copy(d.files, "notes.old.md", "one").value(), ".vorin/recovery/notes.old.md");
  EXPECT_EQ(save_recovery_copy(d.files, "notes.old.md", "two").value(), ".vorin/recovery/notes.old-2.md");
  EXPECT_EQ(save_recovery_copy(d.files, "notes.old.md", "one").value(), ".vorin/recovery/notes.old.md");
  EXPECT_EQ(save_recovery_copy(d.files, "notes.old.md", "two").value(), ".vorin/recovery/notes.old-2.md");
  EXPECT_EQ(save_recovery_copy(d.files, ".hidden", "x").value(), ".vorin/recovery/.hidden");
  EXPECT_EQ(save_recovery_copy(d.files, ".hidden", "y").value(), ".vorin/recovery/.hidden-2");
  // Six saves leave four files, which shows that the repeated texts were not written again. The
  // hyphen sorts before the dot, so "notes.old-2.md" comes first.
  EXPECT_EQ(d.names_in(".vorin/recovery"),
            (std::vector<std::string>{".hidden", ".hidden-2", "notes.old-2.md", "notes.old.md"}));
}

// Many fields are filled so that one lost in writing or reading makes the comparison of the whole
// value fail.
TEST(ConflictCompare, TheSavedResolutionIsWrittenPrettyAndReadInEitherLayout) {
  Progress progress;
  progress.info.id = "a.syncthing.1.theirs.md";
  progress.info.path = "manuscript/a.md";
  progress.info.title = "A";
  progress.info.found_at = "2024-05-01T10:15:00Z";
  progress.resolution = ResolutionMerged{"text"};
  progress.request_revision = "r";
  progress.base = "b";
  progress.after = "h";
  progress.written_doc = DocChange{"d1", "h", {}};
  progress.saved = "s";
  const std::string pretty = progress_text(progress);
  // A line break and two spaces before a top-level key are found only in the indented layout.
  EXPECT_NE(pretty.find("\n  \"resolution\""), std::string::npos) << pretty;
  EXPECT_EQ(read_progress(pretty).value(), progress);
  // Parsing and dumping without an indent gives the same values on a single line, so only the
  // layout differs from the text read above.
  const std::string compact = nlohmann::json::parse(pretty).dump();
  EXPECT_EQ(read_progress(compact).value(), progress);
}

}  // namespace
}  // namespace vorin::test
