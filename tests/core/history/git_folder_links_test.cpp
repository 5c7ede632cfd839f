// A project whose history folder holds links: libgit2 would follow them when it
// rewrites the index, HEAD, the settings or a reference and when it appends to
// a reflog, and a reflog with a second name (a `cp -al` backup) would change
// in both places. Such a history is refused with the reason, the project runs
// without it, and nothing outside the project changes.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/editing/doc_operations.hpp"
#include "core/history/history_listing.hpp"
#include "core/history/history_restore.hpp"
#include "core/history/version_making.hpp"
#include "core/history/version_reading.hpp"
#include "support/history_fixture.hpp"
#include "support/mcp_fixture.hpp"

namespace vorin::test {
namespace {

namespace fs = std::filesystem;

std::string doc(const std::string& id, const std::string& body) { return "---\nid: " + id + "\ntitle: T\n---\n" + body; }

const FileList kBook = {{"manuscript/a.md", doc("a1", "alpha\n")}};

// Moves the entry out of the git folder and leaves a symbolic link to it.
void link_out(const fs::path& git, const std::string& rel, const fs::path& outside) {
  // The entry must be removed before the link can take its name, and copied before it is removed.
  const fs::path target = outside / ("moved-" + fs::path(rel).filename().string());
  // Recursive, because an entry can be a folder such as refs or objects as well as a single file.
  fs::copy(git / rel, target, fs::copy_options::recursive);
  fs::remove_all(git / rel);
  fs::create_symlink(target, git / rel);
}

// Gives the entry a second name outside, as a hard-link backup does.
void second_name(const fs::path& git, const std::string& rel, const fs::path& outside) {
  // Both names lead to the same file, so a change made in place through one shows under the other.
  // A hard link cannot cross file systems, so `outside` has to be on the same one as the project.
  fs::create_hard_link(git / rel, outside / ("backup-" + fs::path(rel).filename().string()));
}

// Returns the path relative to the git folder, as link_out expects it. Loose objects lie in
// folders named by two hex digits, and the length tells those from "info" and "pack". Folders are
// listed in no fixed order, which is why the case that uses this expects no particular folder in
// the refusal.
std::string first_fan_out_folder(const fs::path& git) {
  for (const auto& entry : fs::directory_iterator(git / "objects")) {
    const std::string name = entry.path().filename().string();
    if (name.size() == 2) return "objects/" + name;
  }
  // With no loose object there is nothing to move, and the copy in link_out throws on this name.
  return "objects/none";
}

TEST(GitFolderLinks, AHistoryWithLinksOrSecondNamesIsRefusedAndNothingOutsideChanges) {
  struct Case {
    std::string what;
    std::function<void(const fs::path& git, const fs::path& outside)> plant;
    // Looked for anywhere in the error of the status, so it can be just a part of the message.
    std::string named;  // the entry the refusal names
  };
  const std::vector<Case> cases = {
      {"the index a link", [](auto& g, auto& o) { link_out(g, "index", o); }, ".git/index is a symbolic link"},
      {"HEAD a link", [](auto& g, auto& o) { link_out(g, "HEAD", o); }, ".git/HEAD is a symbolic link"},
      {"the settings a link", [](auto& g, auto& o) { link_out(g, "config", o); }, ".git/config is a symbolic link"},
      {"the references a link", [](auto& g, auto& o) { link_out(g, "refs", o); }, ".git/refs is a symbolic link"},
      {"the branch a link", [](auto& g, auto& o) { link_out(g, "refs/heads/main", o); },
       ".git/refs/heads/main is a symbolic link"},
      {"the objects a link", [](auto& g, auto& o) { link_out(g, "objects", o); }, ".git/objects is a symbolic link"},
      {"a fan-out folder a link", [](auto& g, auto& o) { link_out(g, first_fan_out_folder(g), o); },
       "is a symbolic link"},
      {"the reflogs a link", [](auto& g, auto& o) { link_out(g, "logs", o); }, ".git/logs is a symbolic link"},
      {"HEAD's reflog a link", [](auto& g, auto& o) { link_out(g, "logs/HEAD", o); },
       ".git/logs/HEAD is a symbolic link"},
      {"the branch's reflog a link", [](auto& g, auto& o) { link_out(g, "logs/refs/heads/main", o); },
       ".git/logs/refs/heads/main is a symbolic link"},
      {"HEAD's reflog with a second name", [](auto& g, auto& o) { second_name(g, "logs/HEAD", o); },
       ".git/logs/HEAD has other hard links"},
      {"the index with a second name", [](auto& g, auto& o) { second_name(g, "index", o); },
       ".git/index has other hard links"},
      {"the settings with a second name", [](auto& g, auto& o) { second_name(g, "config", o); },
       ".git/config has other hard links"},
      {"a commondir file naming a copy outside",
       [](auto& g, auto& o) {
         // The copy is a complete repository, so git could really work with it: a commondir file
         // tells git to take the objects, references and settings from the folder it names.
         fs::copy(g, o / "copy", fs::copy_options::recursive);
         write_file(g / "commondir", (o / "copy").string() + "\n");
       },
       ".git/commondir names another folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HistoryProject p;
    TempDir outside;
    p.open(kBook);
    // This checkpoint comes first because the cases need the entries it leaves behind: the index,
    // the branch, the reflogs and a loose object. The project is then closed, so the git folder
    // changes while nothing has it open.
    ASSERT_TRUE(history_checkpoint(p.history(), CheckpointReason::Manual).value());
    p.project.reset();
    c.plant(p.root() / ".git", outside.path());
    // Taken after planting, since planting itself adds files outside.
    const std::string before = tree_fingerprint(outside.path());

    p.reopen();
    const auto status = history_status(p.history());
    // A refused history is not a failed call: the status answers, says the history is not enabled,
    // and gives the reason in its error field.
    EXPECT_TRUE(status.ok() && !status->enabled);
    if (status.ok()) {
      EXPECT_NE(status->error.value_or("").find(c.named), std::string::npos) << status->error.value_or("");
    }
    const auto read = doc_read(*p.project, "a1");
    EXPECT_TRUE(read.ok());
    // If the read failed, an empty hash lets the test go on and report the write as well.
    const auto wrote = doc_write(*p.project, "a1", "Written without a history.\n", read.ok() ? read.value().hash : "");
    EXPECT_TRUE(wrote.ok()) << (wrote.ok() ? "" : wrote.error().display());
    EXPECT_EQ(read_file(p.root() / "manuscript/a.md"), doc("a1", "Written without a history.\n"));
    // Asking for a checkpoint is answered with an error, so a caller is not left to believe that a
    // version was made.
    EXPECT_FALSE(history_checkpoint(p.history(), CheckpointReason::Manual).ok());
    // The close checkpoint and the closing of the project come before the last fingerprint, so
    // that anything they write outside is caught too.
    checkpoint_on_close(p.history());
    p.project.reset();
    EXPECT_EQ(tree_fingerprint(outside.path()), before) << "something outside the project changed";
  }
}

// A project's own settings naming another work tree (or a bare repository) do
// not move the history: its versions record the project's files, and a restore
// brings them back.
TEST(GitFolderLinks, TheSettingsCannotPointTheHistoryAtAnotherFolder) {
  for (const std::string setting : {std::string("worktree"), std::string("bare")}) {
    SCOPED_TRACE(setting);
    HistoryProject p;
    TempDir other;
    // A file to be found: if the history took this folder for its work tree, private.txt would
    // appear among the paths of the second version.
    write_file(other.path() / "private.txt", "someone else's file\n");
    p.open(kBook);
    auto first = history_checkpoint(p.history(), CheckpointReason::Manual);
    ASSERT_TRUE(first.ok() && first.value());
    p.project.reset();
    // Appended as a second [core] section. Git reads repeated sections as one and the later value
    // wins, so this line overrides an earlier setting of the same name.
    const std::string line = setting == "worktree" ? "\tworktree = " + other.path().string() + "\n" : "\tbare = true\n";
    const std::string config = read_file(p.root() / ".git/config");
    write_file(p.root() / ".git/config", config + "[core]\n" + line);
    const std::string before = tree_fingerprint(other.path());

    p.reopen();
    // Unlike a link, such a setting does not turn the history off; it must open and work as
    // before.
    ASSERT_TRUE(p.history().history != nullptr) << p.history().history_unavailable;
    // Makes the second version differ from the first, so the restore at the end has something to
    // bring back.
    p.touch("manuscript/a.md", doc("a1", "alpha, changed\n"));
    auto second = history_checkpoint(p.history(), CheckpointReason::BeforeReplace);
    ASSERT_TRUE(second.ok()) << second.error().display();
    ASSERT_TRUE(second.value());
    ProjectHistory& history = *p.history().history;
    // The version is read back through its commit and tree, which shows what was really recorded
    // and not just what the checkpoint reports.
    const auto tree = commit_tree(history, parse_version_id(second.value()->id).value());
    ASSERT_TRUE(tree.ok());
    const auto files = version_files(history, tree.value());
    ASSERT_TRUE(files.ok());
    std::vector<std::string> paths;
    for (const auto& file : files.value()) paths.push_back(file.path);
    // The full list is compared, so both a missing project file and a foreign one fail here.
    EXPECT_EQ(paths, (std::vector<std::string>{"manuscript/a.md", "vorin.yaml"}));
    // The count kept with the version is 1 although its tree holds two paths, so the two numbers
    // must not be taken for each other.
    EXPECT_EQ(second.value()->files, 1u);

    // Without a document id the whole version is restored.
    const auto restored = restore_version(p.history(), first.value()->id, std::nullopt);
    ASSERT_TRUE(restored.ok()) << restored.error().display();
    EXPECT_EQ(read_file(p.root() / "manuscript/a.md"), doc("a1", "alpha\n"));
    p.project.reset();
    EXPECT_EQ(tree_fingerprint(other.path()), before);
  }
}

}  // namespace
}  // namespace vorin::test
