// The revision commands through the dispatcher: rounds started and listed,
// marks of the editor's text, comparison with a round, ending revising with a
// version made first, and their refusals.

#include "commands/history_session_fixture.hpp"
#include "core/project/project_watch.hpp"
#include "core/revisions/round_state.hpp"
#include "support/history_fixture.hpp"

namespace vorin::test {
namespace {

using nlohmann::json;

// Adds shorthands to the history session: a call that must succeed, and a document with a body.
// History is not open by default; a test that needs versions opens it itself.
class RevisionCommands : public HistorySession {
 protected:
  // A refusal fails the test and yields a JSON null, so the test goes on without parsing the error
  // as a result.
  json ok(const std::string& name, json args = json::object()) {
    const Answer answer = call(name, std::move(args));
    EXPECT_TRUE(answer.ok) << name << ": " << answer.json;
    return json::parse(answer.ok ? answer.json : "null");
  }
  // The body is saved in a second step because the save needs the hash of the document just read.
  // The label is both the title and the placeholder, so "cat" appears as {cat} in answers, while
  // the returned id is the real one.
  std::string scene(const std::string& label, const std::string& body) {
    const std::string id = create(label, {{"parent", root_id_}, {"kind", "doc"}, {"title", label}});
    const json read = ok("doc_read", {{"id", id}});
    ok("doc_write", {{"id", id}, {"body", body}, {"baseHash", read["hash"]}});
    return id;
  }
  // Git's raw output with its line break: good for comparing before and after, not a number.
  std::string commits() { return run_in(root(), "git rev-list --count HEAD").out; }
};

// The project's clock is fixed, so rounds started in these tests carry this time.
const std::string kStarted = "2023-11-14T22:13:20+00:00";

TEST_F(RevisionCommands, StartMarkCompareAndEnd) {
  const std::string cat = scene("cat", "\xF0\x9F\x98\x80 The cat sat.\n");
  EXPECT_EQ(call("revision_status"), (Answer{true, R"({"rounds":[],"current":null})"}));
  // Without a round there is nothing to compare with, so even a changed body gets no marks.
  EXPECT_EQ(call("revision_marks", {{"id", cat}, {"body", "Changed.\n"}}),
            (Answer{true, R"({"id":"{cat}","rounds":[],"marks":[]})"}));
  EXPECT_EQ(call("revision_start"),
            (Answer{true, R"({"rounds":[{"n":1,"started":")" + kStarted + R"(","docs":1}],"current":1})"}));
  // The round's copy holds the body alone, without front matter, under the document's real id.
  EXPECT_EQ(file(".vorin/revisions/r1/" + cat + ".md"), "\xF0\x9F\x98\x80 The cat sat.\n");
  // Marks count UTF-16 units. The emoji takes units 0 and 1, the space 2, "The" 3 to 5, the next
  // space 6, "c" 7 and "a" 8, so the inserted "r" is 9 to 10. Counting code points would give 8,
  // and counting bytes 11.
  EXPECT_EQ(call("revision_marks", {{"id", cat}, {"body", "\xF0\x9F\x98\x80 The cart sat.\n"}}),
            (Answer{true, R"({"id":"{cat}","rounds":[1],"marks":[{"from":9,"to":10,"round":1}]})"}));

  // Front matter changes alone leave the body's comparison empty.
  ok("doc_set_meta", {{"id", cat}, {"patch", {{"synopsis", "A cat."}}}});
  EXPECT_EQ(ok("revision_compare", {{"id", cat}, {"round", 1}, {"granularity", "word"}})["inserted"],
            json::parse(R"({"words":0,"chars":0})"));
  // Written after round 1 started, so that round has no copy of it and the whole text counts as
  // one insertion.
  const std::string later = scene("later", "Written later.\n");
  const json whole = ok("revision_compare", {{"id", later}, {"round", 1}, {"granularity", "char"}});
  EXPECT_EQ(whole["ops"], json::parse(R"([{"kind":"insert","text":"Written later.\n"}])"));

  EXPECT_EQ(ok("revision_start")["current"], 2);
  // The copies are equal because the changed body was only passed to revision_marks, which doesn't
  // save it, and the new synopsis is front matter.
  EXPECT_EQ(file(".vorin/revisions/r2/" + cat + ".md"), file(".vorin/revisions/r1/" + cat + ".md"));

  const json ended = ok("revision_end");
  EXPECT_EQ(ended["checkpoint"], nullptr);  // no history here
  EXPECT_EQ(ended["status"], json::parse(R"({"rounds":[],"current":null})"));
  // Ending removes the rounds but keeps their folder.
  EXPECT_TRUE(std::filesystem::is_directory(root() / ".vorin/revisions"));
  EXPECT_TRUE(std::filesystem::is_empty(root() / ".vorin/revisions"));
}

TEST_F(RevisionCommands, Refusals) {
  const std::string cat = scene("cat", "Words.\n");
  const std::string folder = create("part", {{"parent", root_id_}, {"kind", "folder"}, {"title", "Part"}});
  const std::string ann = json::parse(call("codex_create", {{"kind", "character"}, {"title", "Ann"}, {"aliases", json::array()}}).json)["id"];
  names_[ann] = "{ann}";
  ok("revision_start");
  // A folder with a round's name but no round file doesn't make a round: comparing with 7 is
  // refused below.
  std::filesystem::create_directories(root() / ".vorin/revisions/r7");
  struct Case {
    std::string command;
    json args;
    Answer answer;
  };
  // Comparing refuses a folder, while asking for marks on a folder or a codex entry succeeds with
  // empty lists even though round 1 exists. An unknown id is refused by both.
  const std::vector<Case> cases = {
      {"revision_compare", {{"id", cat}, {"round", 0}, {"granularity", "word"}},
       {false, R"({"kind":"not_found","message":"not found: revision 0"})"}},
      {"revision_compare", {{"id", cat}, {"round", 7}, {"granularity", "word"}},
       {false, R"({"kind":"not_found","message":"not found: revision 7"})"}},
      {"revision_compare", {{"id", folder}, {"round", 1}, {"granularity", "word"}},
       {false, R"({"kind":"invalid","message":"invalid request: {part} is a folder"})"}},
      {"revision_compare", {{"id", "nothing"}, {"round", 1}, {"granularity", "word"}},
       {false, R"({"kind":"not_found","message":"not found: nothing"})"}},
      {"revision_marks", {{"id", "nothing"}, {"body", ""}}, {false, R"({"kind":"not_found","message":"not found: nothing"})"}},
      {"revision_marks", {{"id", ann}, {"body", "Ann changed.\n"}}, {true, R"({"id":"{ann}","rounds":[],"marks":[]})"}},
      {"revision_marks", {{"id", folder}, {"body", "x"}}, {true, R"({"id":"{part}","rounds":[],"marks":[]})"}},
  };
  for (const Case& c : cases) EXPECT_EQ(call(c.command, c.args), c.answer) << c.command << " " << c.args.dump();
  EXPECT_FALSE(call("revision_compare", {{"id", cat}, {"round", 1}, {"granularity", "line"}}).ok);
  EXPECT_FALSE(call("revision_marks", {{"id", cat}}).ok);
}

// A round whose round file no longer reads is shown as such and taken away with
// the others when revising ends: the answer's "every round removed" holds.
TEST_F(RevisionCommands, EndingRemovesAnUnreadableRoundToo) {
  scene("cat", "Words.\n");
  ok("revision_start");
  ok("revision_start");
  write_file(root() / ".vorin/revisions/r2/round.yaml", "round: [2\n");
  // The unclosed bracket makes round 2 unreadable, so the current round falls back to 1. The
  // "unreadable" key appears only when there is such a round, as the exact answers in the first
  // test show.
  EXPECT_EQ(call("revision_status"),
            (Answer{true, R"({"rounds":[{"n":1,"started":")" + kStarted + R"(","docs":1}],"current":1,"unreadable":[2]})"}));
  // The next number is 3, not 2: the unreadable round keeps its number and its folder isn't
  // overwritten.
  EXPECT_EQ(ok("revision_start")["current"], 3);
  const json ended = ok("revision_end");
  EXPECT_EQ(ended["status"], json::parse(R"({"rounds":[],"current":null})"));
  EXPECT_TRUE(std::filesystem::is_empty(root() / ".vorin/revisions"));

  // Only an unreadable round left: ending still removes it.
  ok("revision_start");
  // Unlike the broken bracket above, this is valid YAML, but a plain text where a round's fields
  // are expected.
  write_file(root() / ".vorin/revisions/r1/round.yaml", "not a round\n");
  EXPECT_EQ(ok("revision_end")["status"], json::parse(R"({"rounds":[],"current":null})"));
  EXPECT_TRUE(std::filesystem::is_empty(root() / ".vorin/revisions"));
}

TEST_F(RevisionCommands, TheLastFourRoundsAreCompared) {
  const std::string cat = scene("cat", "Words.\n");
  for (int i = 0; i < 6; ++i) ok("revision_start");
  // Of six rounds only 3 to 6 are used, listed oldest first, even when the body is unchanged.
  EXPECT_EQ(ok("revision_marks", {{"id", cat}, {"body", "Words.\n"}})["rounds"], json::parse("[3,4,5,6]"));
}

TEST_F(RevisionCommands, EndingMakesAVersionFirst) {
  if (!git_available()) GTEST_SKIP() << "git is not installed";
  open_the_history();
  scene("cat", "Words.\n");
  // Commits the scene beforehand, so any later change in the commit count comes from ending the
  // revision.
  ok("history_checkpoint", {{"reason", "manual"}});
  const std::string before = commits();
  // With no rounds there is nothing to protect, so no version is made.
  EXPECT_EQ(call("revision_end"), (Answer{true, R"({"checkpoint":null,"status":{"rounds":[],"current":null}})"}));
  EXPECT_EQ(commits(), before);

  ok("revision_start");
  const json ended = ok("revision_end");
  EXPECT_EQ(ended["checkpoint"]["reason"], "before_revision_end");
  EXPECT_EQ(ended["status"]["current"], nullptr);
  EXPECT_NE(commits(), before);
  // The reason is also written into the commit message, where git alone can find it.
  EXPECT_NE(run_in(root(), "git log -1 --format=%B").out.find("Vorin-Reason: before_revision_end"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(root() / ".vorin/revisions/r1"));
}

TEST_F(RevisionCommands, ARoundFileChangedOutsideIsReported) {
  const std::string cat = scene("cat", "Words.\n");
  ok("revision_start");
  // Asking for marks loads the round's state, which the checks below expect to find kept and later
  // dropped.
  ok("revision_marks", {{"id", cat}, {"body", "Words.\n"}});
  auto project = state_->lock_project_slot().project();
  // From here on the test holds the project's lock and works on its state directly, without
  // sending commands.
  ProjectGuard state = project_lock(*project);
  const auto round_file = root() / ".vorin/revisions/r1/round.yaml";
  // The program's own write passes silently.
  EXPECT_TRUE(handle_watch_batch(*state, {round_file}).empty());
  // A silent batch also leaves the loaded round state in place.
  EXPECT_EQ(round_states_of(*state).size(), 1u);
  const auto writes = state->files.write_counter->load();

  write_file(round_file, "round: 1\nstarted: " + kStarted + "\ndocs: 5\n");
  // The temporary file in the same batch adds no event of its own.
  const auto events = handle_watch_batch(*state, {round_file, root() / ".vorin/revisions/r1/x.vorin-tmp"});
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, ProjectEventKind::RevisionsChanged);
  EXPECT_EQ(events[0].payload, R"({"rounds":[{"n":1,"started":")" + kStarted + R"(","docs":5}],"current":1})");
  // The loaded state is dropped, so the old count of 1 can't be used again, and the write counter
  // rises by exactly one for the outside change.
  EXPECT_TRUE(round_states_of(*state).empty());
  EXPECT_EQ(state->files.write_counter->load(), writes + 1);
}

}  // namespace
}  // namespace vorin::test
