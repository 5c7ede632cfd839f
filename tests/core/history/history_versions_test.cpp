// Making and reading versions on a real repository: what a checkpoint holds,
// the 20 MiB rule, snapshot tags, times with their offsets, document listings
// and the news of each new version.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/history/commit_version.hpp"
#include "core/history/history_listing.hpp"
#include "core/history/version_making.hpp"
#include "core/history/version_reading.hpp"
#include "core/editing/doc_operations.hpp"
#include "core/values/content_hash.hpp"
#include "core/project/project_rescan.hpp"
#include "support/history_fixture.hpp"

namespace vorin::test {
namespace {

// Builds small books in a project, makes versions of them and reads the result back through
// listings, trees and blobs, once through the git command too. The usual path is
// HistoryProject::open, then changes on disk, then checkpoint_now, whose result made unwraps.
// Tests that read trees or blobs from ProjectHistory hold a HistoryGuard while they do, whereas
// history_checkpoint, history_snapshot, history_list and history_changes are called without one,
// so blocks end the guard before the next of those calls. Before a document is listed by its id,
// project_rescan brings the project up to date with the files changed on disk.
std::string doc(const std::string& id, const std::string& body, const std::string& title = "T") {
  return "---\nid: " + id + "\ntitle: " + title + "\n---\n" + body;
}

// The bodies hold 3 + 2 = 5 words and 11 + 8 = 19 characters without spaces, which is where the
// Counts{5, 19} in the tests come from. Changing a body here changes those numbers too.
const FileList kBook = {{"manuscript/one.md", doc("s1", "one two three\n")},
                        {"manuscript/two.md", doc("s2", "four five\n")}};

// Fails the test both on an error and on a success that made no version, then returns an empty
// Version so that the test runs on without reading a missing value. Where no version is a right
// answer, look at the result itself instead.
Version made(Result<std::optional<Version>> result) {
  EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().display());
  EXPECT_TRUE(result.ok() && result.value().has_value());
  return result.ok() && result.value() ? *result.value() : Version{};
}

// Hands back the raw result, so that a test can tell "nothing to record" (ok, but empty) from an
// error.
Result<std::optional<Version>> checkpoint_now(HistoryProject& p, CheckpointReason reason) {
  return history_checkpoint(p.history(), reason);
}

// Idle, forced and interval checkpoints in turn: each delta is measured against the version made
// just before.
TEST(HistoryVersions, CheckpointsHoldWhatChanged) {
  HistoryProject p;
  p.open(kBook);
  // The project opened with changes no version has.
  EXPECT_TRUE(history_status(p.history())->pending);
  const Version first = made(checkpoint_now(p, CheckpointReason::Idle));
  EXPECT_EQ(first.kind, VersionKind::Checkpoint);
  EXPECT_EQ(first.reason, CheckpointReason::Idle);
  EXPECT_EQ(first.counts, (Counts{5, 19}));
  // With no version before it, the first one counts its delta from zero, so delta equals counts.
  EXPECT_EQ(first.delta, (CountsDelta{5, 19}));
  EXPECT_EQ(first.files, 3u);  // vorin.yaml and two documents
  EXPECT_EQ(first.at, "2023-11-14T22:13:20+00:00");

  // Unchanged: no version, pending cleared; forced: a commit with the same tree.
  auto again = checkpoint_now(p, CheckpointReason::Manual);
  // An unchanged book is a success without a version, not an error.
  ASSERT_TRUE(again.ok());
  EXPECT_FALSE(again.value());
  EXPECT_FALSE(history_status(p.history())->pending);
  {
    // history_run_default is called with the guard already held. The block ends it before the
    // checkpoints and listings below, which are called without it.
    HistoryGuard guard(p.history());
    // The last argument forces the version: the tree is the same as before, so the commit is made
    // with no changed files and a zero delta.
    const Version forced = made(history_run_default(p.history(), VersionKind::Checkpoint,
                                                    CheckpointReason::BeforeDelete, std::nullopt, true));
    EXPECT_EQ(forced.files, 0u);
    EXPECT_EQ(forced.delta, (CountsDelta{0, 0}));
  }

  // Five words fewer.
  p.touch("manuscript/one.md", doc("s1", ""));
  // The book goes from 5 words to 1, an empty first document and "x" in the second, so the delta
  // is 1 - 5 = -4.
  p.touch("manuscript/two.md", doc("s2", "x\n"));
  const Version smaller = made(checkpoint_now(p, CheckpointReason::Interval));
  EXPECT_EQ(smaller.delta.words, -4);
  const auto listed = history_list(p.history(), std::nullopt);
  ASSERT_TRUE(listed.ok());
  // First, forced and smaller: the unchanged checkpoint added nothing. The newest comes first.
  ASSERT_EQ(listed->size(), 3u);
  EXPECT_EQ(listed->front(), smaller);
  EXPECT_EQ(history_status(p.history())->last, smaller);
}

TEST(HistoryVersions, FilesOverTwentyMebibytesStayOut) {
  HistoryProject p;
  p.open(kBook);
  // The limit is inclusive: a file of exactly kLargestKeptFile bytes is kept, and one byte more
  // leaves it out.
  p.touch("research/exact.bin", std::string(kLargestKeptFile, 'a'));
  p.touch("research/over.bin", std::string(kLargestKeptFile + 1, 'b'));
  // Far below the size limit, so its absence from the tree shows that the cache folder is left out
  // for where it is.
  p.touch(".vorin/cache/x.txt", "cache");
  made(checkpoint_now(p, CheckpointReason::Idle));
  HistoryGuard guard(p.history());
  ProjectHistory& history = *p.history().history;
  const git_oid tree = commit_tree(history, *history_head_commit(history)).value();
  EXPECT_TRUE(history_find_entry(history, tree, "research/exact.bin").value());
  EXPECT_FALSE(history_find_entry(history, tree, "research/over.bin").value());
  EXPECT_FALSE(history_find_entry(history, tree, ".vorin/cache/x.txt").value());
  // Names just the file dropped for its size; the cache file is left out without being reported.
  EXPECT_EQ(history.reported_large, (std::set<std::string>{"research/over.bin"}));
}

// A file already in a version that grows past the limit is dropped from the next tree. The small
// text of the version before is not carried forward in its place.
TEST(HistoryVersions, AGrownFileLeavesTheHistory) {
  HistoryProject p;
  p.open(kBook);
  p.touch("research/grows.bin", "small");
  made(checkpoint_now(p, CheckpointReason::Idle));
  p.touch("research/grows.bin", std::string(kLargestKeptFile + 1, 'b'));
  // A document changes as well, so the second version has something to record besides the large
  // file.
  p.touch("manuscript/one.md", doc("s1", "changed\n"));
  made(checkpoint_now(p, CheckpointReason::Idle));
  HistoryGuard guard(p.history());
  ProjectHistory& history = *p.history().history;
  const git_oid tree = commit_tree(history, *history_head_commit(history)).value();
  EXPECT_FALSE(history_find_entry(history, tree, "research/grows.bin").value());
}

// The fixed clock gives the three snapshots the same minute, so their tag names would clash
// without a number added.
TEST(HistoryVersions, SnapshotsAreTaggedOncePerName) {
  HistoryProject p;
  // An offset of 19800 seconds, +05:30, moves 22:13:20 UTC to 03:43:20 on the next day. The tag
  // names below use this local date and time, not UTC.
  p.clock = std::make_shared<FixedClock>(1700000000, 5 * 3600 + 1800);
  p.open(kBook);
  const auto first = history_snapshot(p.history(), std::string("  First   draft "));
  ASSERT_TRUE(first.ok()) << first.error().display();
  // Spaces at the ends are cut and the run of spaces inside becomes one.
  EXPECT_EQ(first->title, "First draft");
  EXPECT_EQ(first->at, "2023-11-15T03:43:20+05:30");
  // Nothing changed since the first snapshot, yet a second one is made: unlike a plain checkpoint,
  // a snapshot does not need a change. Without a name its title stays empty.
  const auto second = history_snapshot(p.history(), std::nullopt);
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(second->title, std::nullopt);
  EXPECT_EQ(second->delta, (CountsDelta{0, 0}));
  ASSERT_TRUE(history_snapshot(p.history(), std::string("third")).ok());
  const auto tags = run_in(p.root(), "git tag -l 'snap/*'");
  // The first tag has no number, and the next ones in the same minute get -2 and -3.
  EXPECT_EQ(tags.out, "snap/2023-11-15-0343\nsnap/2023-11-15-0343-2\nsnap/2023-11-15-0343-3\n");
}

TEST(HistoryVersions, TimesKeepTheirOffsets) {
  struct Case {
    std::int32_t offset;
    std::string at;
  };
  // The offset is cut to whole minutes before the local time is worked out: -30 seconds gives
  // +00:00 and leaves 22:13:20 as it is, rather than showing 22:12:50. The negative case checks
  // that hours and minutes share one sign: 22:13:20 less 3:30 is 18:43:20.
  for (const Case& c : std::vector<Case>{{5 * 3600 + 1800, "2023-11-15T03:43:20+05:30"},
                                         {-(3 * 3600 + 1800), "2023-11-14T18:43:20-03:30"},
                                         {0, "2023-11-14T22:13:20+00:00"},
                                         {-30, "2023-11-14T22:13:20+00:00"}}) {
    SCOPED_TRACE(c.at);
    HistoryProject p;
    p.clock = std::make_shared<FixedClock>(1700000000, c.offset);
    p.open(kBook);
    EXPECT_EQ(made(checkpoint_now(p, CheckpointReason::Manual)).at, c.at);
  }
}

TEST(HistoryVersions, DocumentListingFollowsAMove) {
  HistoryProject p;
  p.open(kBook);
  made(checkpoint_now(p, CheckpointReason::Idle));
  // Moved without a change of text, then changed, then another document changes.
  std::filesystem::create_directories(p.root() / "manuscript/part");
  // The move keeps the id in the front matter, which is what ties the old path to the new one.
  std::filesystem::rename(p.root() / "manuscript/one.md", p.root() / "manuscript/part/one.md");
  // The rename was done directly on disk, so the count of writes is raised by hand to tell the
  // history that something changed.
  p.project->history->write_counter->fetch_add(1);
  made(checkpoint_now(p, CheckpointReason::Idle));
  p.touch("manuscript/part/one.md", doc("s1", "one two\n"));
  made(checkpoint_now(p, CheckpointReason::Idle));
  p.touch("manuscript/two.md", doc("s2", "other\n"));
  made(checkpoint_now(p, CheckpointReason::Idle));
  { auto guard = project_lock(*p.project); (void)project_rescan(*guard); }

  const auto listed = history_list(p.history(), std::string("s1"));
  ASSERT_TRUE(listed.ok()) << listed.error().display();
  // Four checkpoints were made, but the last changed just the other document and is not listed for
  // s1.
  ASSERT_EQ(listed->size(), 3u);
  EXPECT_EQ((*listed)[0].counts.words, 2u);
  // Newest first: "one two" after "one two three" is 2 - 3 = -1, the move is listed with a delta
  // of 0, and the first version counts its 3 words from zero.
  EXPECT_EQ((*listed)[0].delta.words, -1);
  EXPECT_EQ((*listed)[1].counts.words, 3u);
  EXPECT_EQ((*listed)[1].delta.words, 0);
  EXPECT_EQ((*listed)[2].delta.words, 3);
  for (const Version& v : *listed) EXPECT_FALSE(v.absent);

  // A document made later: absent only in snapshots.
  ASSERT_TRUE(history_snapshot(p.history(), std::string("s")).ok());
  p.touch("manuscript/three.md", doc("s3", "new\n"));
  made(checkpoint_now(p, CheckpointReason::Idle));
  { auto guard = project_lock(*p.project); (void)project_rescan(*guard); }
  const auto third = history_list(p.history(), std::string("s3"));
  ASSERT_TRUE(third.ok());
  // The checkpoint that brought s3 in, and the snapshot from before it existed, marked absent. The
  // earlier checkpoints, which do not hold s3 either, are not listed.
  ASSERT_EQ(third->size(), 2u);
  EXPECT_FALSE((*third)[0].absent);
  EXPECT_TRUE((*third)[1].absent);
  EXPECT_EQ((*third)[1].kind, VersionKind::Snapshot);
}

// A version that changes most of the book makes the history forget what it read
// of the versions before: they read again, with the same counts.
TEST(HistoryVersions, AfterAVersionOverTheWholeBookTheOlderOnesReadAgain) {
  constexpr int kDocs = 300;
  auto path = [](int n) { return "manuscript/d-" + std::to_string(n) + ".md"; };
  auto id = [](int n) { return "d" + std::to_string(n); };
  FileList files;
  for (int n = 0; n < kDocs; ++n) files.push_back({path(n), doc(id(n), "one\n")});
  HistoryProject p;
  p.open(files);
  const Version first = made(checkpoint_now(p, CheckpointReason::Idle));
  // Taken while one version has been read. Both versions have the same folders, so an equal number
  // after the second shows that the first one's listings were dropped and not added to.
  const std::size_t folders_of_one_version = p.history().history->listings.size();
  for (int n = 0; n < kDocs; ++n) p.touch(path(n), doc(id(n), "one two\n"));
  const Version second = made(checkpoint_now(p, CheckpointReason::Idle));
  EXPECT_EQ(second.counts.words, 2u * kDocs);
  // What stays read is the latest version's: the listings of its folders, none of the first's.
  EXPECT_EQ(p.history().history->listings.size(), folders_of_one_version);
  { auto guard = project_lock(*p.project); (void)project_rescan(*guard); }

  const auto listed = history_list(p.history(), id(7));
  ASSERT_TRUE(listed.ok()) << listed.error().display();
  ASSERT_EQ(listed->size(), 2u);
  EXPECT_EQ((*listed)[0].id, second.id);
  EXPECT_EQ((*listed)[0].counts.words, 2u);
  // 2 words against 1: working out this delta needs the first version's text, which must be read
  // again from its objects.
  EXPECT_EQ((*listed)[0].delta.words, 1);
  EXPECT_EQ((*listed)[1].id, first.id);
  EXPECT_EQ((*listed)[1].counts.words, 1u);
  // Reads the document as a version holds it, under a guard of its own for each call. A document
  // missing from the version reads as empty text, which fails the comparisons below.
  const auto body = [&](const std::string& version) {
    auto commit = parse_version_id(version);
    EXPECT_TRUE(commit.ok());
    HistoryGuard guard(p.history());
    auto read = doc_body_at(*p.history().history, commit.value(), id(7));
    EXPECT_TRUE(read.ok());
    return read.ok() ? read.value().value_or("") : std::string();
  };
  EXPECT_EQ(body(first.id), "one\n");
  EXPECT_EQ(body(second.id), "one two\n");
}

// The listener hears once for each version made, with the ids of the documents that version
// changed.
TEST(HistoryVersions, CommittedNamesTheChangedDocuments) {
  HistoryProject p;
  p.open({{"manuscript/a.md", doc("a1", "a\n")}, {"manuscript/b.md", doc("b1", "b\n")},
          {"manuscript/c.md", doc("c1", "c\n")}});
  std::vector<ProjectEvent> heard;
  history_set_listener(p.history(), std::make_shared<const ProjectEventCallback>(
                                        [&](ProjectEvent event) { heard.push_back(std::move(event)); }));
  made(checkpoint_now(p, CheckpointReason::Idle));
  ASSERT_EQ(heard.size(), 1u);
  std::filesystem::rename(p.root() / "manuscript/b.md", p.root() / "manuscript/bee.md");
  std::filesystem::remove(p.root() / "manuscript/a.md");
  // The rename and the removal went past the project, so the write count is raised here for both.
  p.project->history->write_counter->fetch_add(1);
  const Version v = made(checkpoint_now(p, CheckpointReason::Idle));
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1].kind, ProjectEventKind::Committed);
  // The moved document counts as changed although its text is the same, and the removed one comes
  // after it. c1 was not touched and is not named.
  EXPECT_EQ(heard[1].payload, to_json_string(Committed{v, {"b1", "a1"}}));
}

TEST(HistoryVersions, VersionIdsAreFullIds) {
  HistoryProject p;
  p.open(kBook);
  const Version v = made(checkpoint_now(p, CheckpointReason::Idle));
  EXPECT_TRUE(history_changes(p.history(), v.id).ok());
  // Empty, one digit short, one digit too long and not hexadecimal: each gets the same "not found"
  // answer, so a shortened id is never completed.
  for (const std::string& text : {std::string(""), v.id.substr(0, 39), v.id + "0", std::string("xyz")}) {
    SCOPED_TRACE(text);
    const auto changes = history_changes(p.history(), text);
    ASSERT_FALSE(changes.ok());
    EXPECT_EQ(changes.error(), AppError::not_found("that version"));
  }
  // Upper-case digits read as the same id.
  std::string upper = v.id;
  for (char& c : upper) c = static_cast<char>(std::toupper(c));
  EXPECT_TRUE(history_changes(p.history(), upper).ok());
}

// Compares a version with the book as it stands now; no later version is made before the question
// is asked.
TEST(HistoryVersions, ChangesSinceAVersion) {
  HistoryProject p;
  // The last document has a blank title, so the name reported for it below has to come from its
  // file name.
  p.open({{"manuscript/a.md", doc("a1", "same\n")}, {"manuscript/b.md", doc("b1", "old words\n")},
          {"manuscript/gone.md", doc("g1", "bye\n", " ")}});
  const Version v = made(checkpoint_now(p, CheckpointReason::Idle));
  {
    auto guard = project_lock(*p.project);
    // The hash is that of the body being replaced.
    const auto written = write_doc_body(*guard, "b1", "new\n", content_hash("old words\n"));
    ASSERT_TRUE(written.ok() && written->change);
  }
  // A new title with the same body: a1 does not appear among the changes, which go by the text.
  write_file(p.root() / "manuscript/a.md", "---\nid: a1\ntitle: Renamed\n---\nsame\n");
  std::filesystem::remove(p.root() / "manuscript/gone.md");
  write_file(p.root() / "manuscript/c.md", doc("c1", "fresh\n"));
  { auto guard = project_lock(*p.project); (void)project_rescan(*guard); }
  const auto changes = history_changes(p.history(), v.id);
  ASSERT_TRUE(changes.ok()) << changes.error().display();
  ASSERT_EQ(changes->size(), 3u);
  EXPECT_EQ((*changes)[0].id, "b1");
  // The counts the version had: "old words" is 2 words and 3 + 5 = 8 characters.
  EXPECT_EQ((*changes)[0].then, (Counts{2, 8}));
  EXPECT_EQ((*changes)[1].id, "c1");
  // An empty "then" means that the version did not hold the document.
  EXPECT_EQ((*changes)[1].then, std::nullopt);
  // The deleted document comes last, after those still in the book. It keeps its old path and
  // counts, and its empty last field shows that there is no present text.
  EXPECT_EQ((*changes)[2], (VersionDoc{"g1", "gone", "manuscript/gone.md", Counts{1, 3}, std::nullopt}));
}

TEST(HistoryVersions, WithoutAHistory) {
  HistoryProject p;
  p.open(kBook);
  // A project whose history never opened answers "not available" and makes no version.
  HistoryProject bare;
  write_project(bare.root(), kBook);
  // Opened without setting up a history, unlike HistoryProject::open above.
  bare.project = open_for_test(bare.root(), bare.clock);
  HistoryContext& context = bare.history();
  const auto status = history_status(context);
  // Asking for the status succeeds even so; the reason is carried inside it.
  ASSERT_TRUE(status.ok());
  EXPECT_FALSE(status->enabled);
  EXPECT_EQ(status->error, "history is not set up");
  {
    HistoryGuard guard(context);
    // The "if ready" calls answer with success and no version, so a caller can go on without a
    // history. The explicit checkpoint below is an error instead.
    EXPECT_FALSE(checkpoint_if_ready(context, CheckpointReason::BeforeReplace).value());
    EXPECT_FALSE(make_version_if_ready(context, VersionKind::Replace, std::nullopt).value());
  }
  const auto refused = history_checkpoint(context, CheckpointReason::Manual);
  ASSERT_FALSE(refused.ok());
  // No path goes with this error, hence the gap after "at".
  EXPECT_EQ(refused.error().display(), "i/o error at : history is not available");
}

}  // namespace
}  // namespace vorin::test

namespace vorin::test {
namespace {

TEST(HistoryVersions, LinksAndFifosAreNotFollowed) {
  HistoryProject p;
  TempDir outside;
  write_file(outside.path() / "secret.md", "outside words\n");
  p.open(kBook);
  std::filesystem::create_symlink(outside.path() / "secret.md", p.root() / "manuscript/linked.md");
  // Opening a FIFO to read waits for a writer, and none ever comes here, so a checkpoint that
  // opened it would hang.
  ASSERT_EQ(mkfifo((p.root() / "manuscript/fifo.md").c_str(), 0600), 0);
  const Version v = made(checkpoint_now(p, CheckpointReason::Manual));
  // The same counts as the book without the link: the words outside add nothing.
  EXPECT_EQ(v.counts, (Counts{5, 19}));
  HistoryGuard guard(p.history());
  ProjectHistory& history = *p.history().history;
  const git_oid tree = commit_tree(history, *history_head_commit(history)).value();
  // The link is kept as a link (its target's name), never as the outside file's text.
  EXPECT_FALSE(history_find_entry(history, tree, "manuscript/linked.md").value());
  EXPECT_FALSE(history_find_entry(history, tree, "manuscript/fifo.md").value());
  const auto files = version_files(history, tree);
  ASSERT_TRUE(files.ok());
  // Looks through the stored bytes of each listed file, so the outside text would be found under
  // whatever path it was kept.
  for (const VersionFile& file : files.value()) {
    EXPECT_EQ(read_blob(history, file.blob).value().find("outside words"), std::string::npos) << file.path;
  }
}

}  // namespace
}  // namespace vorin::test

namespace vorin::test {
namespace {

// Each file tries one rule: the upper-case .MARKDOWN ending makes a document under Research but
// not under manuscript, and unreadable front matter or a hidden folder leaves a file out.
TEST(HistoryVersions, WhichFilesAreDocumentsOfAVersion) {
  HistoryProject p;
  p.open({{"manuscript/a.md", doc("a1", "first\n")},
          {"manuscript/c.MARKDOWN", doc("c1", "not here\n")},
          {"Research/n.MARKDOWN", doc("n1", "a note\n")},
          {"manuscript/bad.md", "---\nid: [x\n---\nunreadable\n"},
          {"manuscript/.hidden/h.md", doc("h1", "hidden\n")}});
  // Placed behind the project's back (a rescan would give it an id of its own).
  p.touch("manuscript/b.md", doc("a1", "same id, second\n"));
  made(checkpoint_now(p, CheckpointReason::Manual));
  HistoryGuard guard(p.history());
  ProjectHistory& history = *p.history().history;
  const git_oid tree = commit_tree(history, *history_head_commit(history)).value();
  std::vector<std::string> listed;
  for (const DocAtVersion& d : *version_docs(history, tree).value()) listed.push_back(d.id + " " + d.path);
  // In path order, where "R" sorts before "m". Of the two files with id a1, the first by path,
  // a.md, is the one listed.
  EXPECT_EQ(listed, (std::vector<std::string>{"n1 Research/n.MARKDOWN", "a1 manuscript/a.md"}));
  // Just "first", 1 word and 5 characters: the note under Research is a document but does not
  // count towards the book.
  EXPECT_EQ(version_counts(history, tree).value(), (Counts{1, 5}));
}

}  // namespace
}  // namespace vorin::test

namespace vorin::test {
namespace {

// One line of path and blob id per file, in the order given, so that comparing two listings
// compares their order as well.
std::vector<std::string> listing_text(const std::vector<VersionFile>& files) {
  std::vector<std::string> out;
  for (const VersionFile& file : files) out.push_back(file.path + " " + oid_text(file.blob));
  return out;
}

// A whole restore reads the latest version's files from the index the version was
// made from: the same files, blobs and order as the walk of its tree, links and all
// names that sort between a folder and its files included; never another tree's.
TEST(HistoryVersions, TheIndexListsTheLatestVersionAsItsTreeDoes) {
  // Git sorts a folder as if its name ended in "/", which comes after "-" and ".". The order is
  // therefore a-b.md, a.b/c.md, a.md, a/d.md; a walk that sorted by bare names would put the
  // folder a first.
  HistoryProject p;
  p.open({{"manuscript/a.md", doc("a1", "first\n")},
          {"manuscript/a-b.md", doc("a2", "second\n")},
          {"manuscript/a.b/c.md", doc("a3", "third\n")},
          {"manuscript/a/d.md", doc("a4", "fourth\n")},
          {"notes/tool.sh", "#!/bin/sh\n"}});
  ASSERT_EQ(chmod((p.root() / "notes/tool.sh").c_str(), 0755), 0);
  std::filesystem::create_symlink("a.md", p.root() / "manuscript/link.md");
  made(checkpoint_now(p, CheckpointReason::Manual));
  // Kept beyond the block so that the end of the test can ask for this tree once the index has
  // moved on.
  git_oid older{};
  {
    HistoryGuard guard(p.history());
    ProjectHistory& history = *p.history().history;
    older = commit_tree(history, *history_head_commit(history)).value();
    const auto indexed = index_files_of_tree(history, older);
    ASSERT_TRUE(indexed);
    EXPECT_EQ(listing_text(*indexed), listing_text(version_files(history, older).value()));
  }
  p.touch("manuscript/a.md", doc("a1", "first, again\n"));
  made(checkpoint_now(p, CheckpointReason::Manual));
  HistoryGuard guard(p.history());
  ProjectHistory& history = *p.history().history;
  const git_oid latest = commit_tree(history, *history_head_commit(history)).value();
  const auto indexed = index_files_of_tree(history, latest);
  ASSERT_TRUE(indexed);
  EXPECT_EQ(listing_text(*indexed), listing_text(version_files(history, latest).value()));
  // The index now matches the newer tree, so asking for the older one gives nothing rather than
  // the wrong files.
  EXPECT_FALSE(index_files_of_tree(history, older));
}

}  // namespace
}  // namespace vorin::test
