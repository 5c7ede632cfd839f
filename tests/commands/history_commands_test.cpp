// The history commands through the dispatcher: arguments as the front end
// sends them, answers in their JSON forms, and the history's own refusals.

#include "commands/history_session_fixture.hpp"
#include "commands/framework/long_job_count.hpp"

#include <chrono>
#include <thread>

#include "support/work_tree_hashes.hpp"

namespace vorin::test {
namespace {

// The count is lowered as the command's task ends, just after its answer went out.
bool long_jobs_end() {
  // Polls at most 200 times, 10 ms apart, so a count that is never lowered fails the test after
  // about two seconds instead of hanging it.
  for (int i = 0; i < 200 && long_job_count() != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return long_job_count() == 0;
}

class HistoryCommands : public HistorySession {
 protected:
  // Sends a command that must succeed and hands back its parsed answer. The check does not stop
  // the test: after a refusal the error's own JSON is returned, so later checks on its fields fail
  // too.
  nlohmann::json ok(const std::string& name, nlohmann::json args = nlohmann::json::object()) {
    const Answer answer = call(name, std::move(args));
    EXPECT_TRUE(answer.ok) << name << ": " << answer.json;
    return nlohmann::json::parse(answer.json);
  }
};

TEST_F(HistoryCommands, BeforeTheHistoryIsSetUp) {
  // The whole answer text is compared, so the order of the keys and the explicit nulls are pinned
  // along with the values.
  EXPECT_EQ(call("history_status"),
            (Answer{true, R"({"enabled":false,"location":null,"git_dir":null,"pending":false,"last":null,)"
                          R"("error":"history is not set up"})"}));
  EXPECT_EQ(call("history_list"),
            (Answer{false, R"({"kind":"io","message":"i/o error at : history is not available"})"}));
  // A text that names no version is refused as such, whether or not there is a history.
  const Answer no_version{false, R"({"kind":"not_found","message":"not found: that version"})"};
  struct Case {
    const char* command;
    nlohmann::json args;
  };
  for (const Case& c : {Case{"history_changes", {{"version", ""}}},
                        Case{"history_compare", {{"id", "d1"}, {"from", ""}, {"granularity", "word"}}},
                        Case{"history_restore", {{"version", ""}}}, Case{"history_changes", {{"version", "xyz"}}}}) {
    SCOPED_TRACE(std::string(c.command) + " " + c.args.dump());
    EXPECT_EQ(call(c.command, c.args), no_version);
  }
  // The refused commands above must give back their place in the count too, not just those that
  // succeed.
  EXPECT_TRUE(long_jobs_end());
}

TEST_F(HistoryCommands, CheckpointSnapshotListAndRestore) {
  open_the_history();
  const std::string scene = create("scene", {{"parent", root_id_}, {"kind", "doc"}, {"title", "Scene"}});
  const auto first = ok("history_checkpoint", {{"reason", "manual"}});
  EXPECT_EQ(first["kind"], "checkpoint");
  EXPECT_EQ(first["reason"], "manual");
  // Nothing changed since the first checkpoint, so the command succeeds with null in place of a
  // version.
  EXPECT_EQ(call("history_checkpoint", {{"reason", "manual"}}), (Answer{true, "null"}));
  EXPECT_EQ(call("history_checkpoint", {{"reason", "sometime"}}).ok, false);

  // A snapshot is recorded even though nothing changed, and without a title argument its title is
  // null.
  const auto snapshot = ok("history_snapshot");
  EXPECT_EQ(snapshot["title"], nullptr);
  EXPECT_EQ(snapshot["kind"], "snapshot");
  // One checkpoint and one snapshot make two: neither the null checkpoint nor the refused reason
  // added a version. A null id is accepted like a missing one.
  EXPECT_EQ(ok("history_list", {{"id", nullptr}}).size(), 2u);
  EXPECT_EQ(ok("history_list", {{"id", scene}}).size(), 2u);
  EXPECT_EQ(call("history_changes", {{"version", ""}}),
            (Answer{false, R"({"kind":"not_found","message":"not found: that version"})"}));

  const std::string before = file("manuscript/Scene.md");
  // The base hash is read while the arguments are built, so the write starts from the document's
  // current state.
  const Answer wrote = call("doc_write", {{"id", scene}, {"body", "Later words.\n"},
                                          {"baseHash", ok("doc_read", {{"id", scene}})["hash"]}});
  ASSERT_TRUE(wrote.ok) << wrote.json;
  const auto changes = ok("history_changes", {{"version", first["id"]}});
  // Stops the test here on a wrong size, since the next check indexes the first element.
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0]["id"], "{scene}");

  // A restore records two versions: first a checkpoint of the present state, which keeps "Later
  // words." recoverable, then the restore itself, which the status below reports as the last.
  const auto restored = ok("history_restore", {{"id", scene}, {"version", first["id"]}});
  EXPECT_EQ(restored["checkpoint"]["reason"], "before_restore");
  EXPECT_EQ(restored["version"]["kind"], "restore");
  EXPECT_EQ(restored["changed"][0]["id"], "{scene}");
  EXPECT_TRUE(restored.contains("tree"));
  EXPECT_EQ(file("manuscript/Scene.md"), before);
  EXPECT_TRUE(long_jobs_end());
  const auto status = ok("history_status");
  EXPECT_EQ(status["enabled"], true);
  EXPECT_EQ(status["location"], "project");
  EXPECT_EQ(status["last"]["kind"], "restore");
  EXPECT_FALSE(status.contains("trouble"));
}

// The checkpoint command held in the middle of its commit (while it hashes the
// changed file) until the save answers, or for at most a long while when the
// save waits for it.
TEST_F(HistoryCommands, ASaveSentWhileACheckpointCommitsAnswersFirst) {
  open_the_history();
  const std::string changed = create("changed", {{"parent", root_id_}, {"kind", "doc"}, {"title", "Changed"}});
  const std::string saved = create("saved", {{"parent", root_id_}, {"kind", "doc"}, {"title", "Saved"}});
  // Puts both documents into a version first, leaving Changed.md as the changed file that the held
  // checkpoint has to hash.
  ok("history_checkpoint", {{"reason", "manual"}});
  const auto base = ok("doc_read", {{"id", saved}})["hash"];
  // Written straight to disk, past the commands; the front matter repeats the id so that the file
  // stays the same document.
  write_file(root() / "manuscript/Changed.md", "---\nid: " + changed + "\ntitle: Changed\n---\nNew words.\n");

  // Must exist before the thread starts, or the checkpoint could pass its first hash unheld.
  FirstHashHold hold;
  Answer checkpoint;
  std::thread checkpointing([&] { checkpoint = call("history_checkpoint", {{"reason", "manual"}}); });
  ASSERT_TRUE(hold.wait_until_held());
  const Answer wrote = call("doc_write", {{"id", saved}, {"body", "Saved meanwhile.\n"}, {"baseHash", base}});
  // Released before the join, which would otherwise wait on a checkpoint still being held. The
  // thread's answer is read only after the join.
  hold.release();
  checkpointing.join();
  EXPECT_TRUE(hold.released_in_time()) << "the save waited for the checkpoint";
  EXPECT_TRUE(wrote.ok) << wrote.json;
  EXPECT_TRUE(checkpoint.ok) << checkpoint.json;
  // The save made during the commit still counts as a change waiting for a version.
  EXPECT_TRUE(ok("history_status")["pending"].get<bool>());
}

TEST_F(HistoryCommands, RestoreWithoutAProject) {
  (void)state_->close_open_project();
  EXPECT_EQ(call("history_restore", {{"version", "00"}}).ok, false);
  EXPECT_EQ(call("history_restore", {{"version", "00"}}).json.find("no_project") != std::string::npos, true);
  EXPECT_TRUE(long_jobs_end());
}

}  // namespace
}  // namespace vorin::test
