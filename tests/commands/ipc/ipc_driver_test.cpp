// vorin-ipc end to end: the line protocol, rejection texts, ordering and the
// end of input, driven as a child process.

#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands/framework/command_names.hpp"
#include "core/app/data_folders.hpp"
#include "support/child_process.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

const std::string kIpc = std::string(VORIN_BIN_DIR) + "/vorin-ipc";

class IpcDriver : public ::testing::Test {
 protected:
  // The data folder is the fixture's own, so each test starts without recent projects or settings
  // from another one.
  std::vector<std::string> env() const {
    return {"XDG_DATA_HOME=" + home_.path().string(), "VORIN_PROFILE=", "VORIN_IPC_TEST_HOOKS=1"};
  }
  // Gives the whole input at once and answers all output lines with the exit status, so a test
  // can't react to a line in between; those that must do so use `ChildProcess` directly.
  std::pair<std::vector<std::string>, int> run(std::string_view input) const {
    return test::run_with_input(kIpc, env(), input);
  }
  // The line that answers `id` (its JSON text), or "".
  static std::string answer_of(const std::vector<std::string>& lines, const std::string& id) {
    // Relies on `id` being the first key, written without spaces. The comma in the prefix keeps id
    // `1` from matching the line of id `10`. A string id would have to be passed with its quotes.
    for (const auto& line : lines)
      if (line.starts_with("{\"id\":" + id + ",")) return line;
    return "";
  }
  struct LineCase {
    std::string line;
    std::string expected;  // the one output line it gives
  };
  // Sends every line (without async) and expects their output lines in order.
  void expect_answers(const std::vector<LineCase>& cases) const {
    // Output line i is compared with case i, which works only while every case gives exactly one
    // line; a call that also sends an event would shift all the later ones.
    std::string input;
    for (const auto& c : cases) input += c.line + "\n";
    const auto [lines, status] = run(input);
    EXPECT_EQ(status, 0);
    // Stops this helper before the loop could index past the end of `lines`.
    ASSERT_EQ(lines.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(lines[i], cases[i].expected) << cases[i].line;
  }

  test::TempDir home_;
};

// Calls each registered name without arguments. A name that is registered but not wired to
// anything would show up here as an unexpected answer.
TEST_F(IpcDriver, EveryCommandNameAnswers) {
  std::string input;
  // The position of a name in this list serves as the id of its call, which ties an answer back to
  // its command.
  const auto names = command_names();
  for (std::size_t i = 0; i < names.size(); ++i)
    input += R"({"id":)" + std::to_string(i) + R"(,"cmd":")" + std::string(names[i]) + "\",\"async\":true}\n";
  const auto [lines, status] = run(input);
  EXPECT_EQ(status, 0);
  // One line for each name: without arguments and without a project, none of the commands may send
  // an event.
  ASSERT_EQ(lines.size(), names.size());
  // The calls are async, so the answers may come in any order and are looked up by id instead of
  // by position.
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string line = answer_of(lines, std::to_string(i));
    ASSERT_FALSE(line.empty()) << names[i];
    const auto answer = nlohmann::json::parse(line);
    // `err` is an object for errors of the application and a plain string for rejected arguments,
    // so its type is checked before `kind` is read.
    if (answer.contains("err") && answer["err"].is_object() && answer["err"]["kind"] == "not_implemented") {
      EXPECT_EQ(line, R"({"id":)" + std::to_string(i) + R"(,"err":{"kind":"not_implemented","message":"not implemented yet: )" +
                          std::string(names[i]) + "\"}}");
    } else {
      // A built command: an answer, the rejection of its missing arguments, or no open project.
      const bool answered = answer.contains("ok") ||
                            (answer["err"].is_string() && answer["err"].get<std::string>().starts_with("invalid args `")) ||
                            (answer["err"].is_object() && answer["err"]["kind"] == "no_project") ||
                            // Takes no arguments, and there is never an update ready here.
                            (names[i] == "update_install" &&
                             answer["err"] == nlohmann::json::parse(
                                                  R"({"kind":"invalid","message":"invalid request: no update is ready to install"})"));
      // `ok` has to be tested first: the answer is const, and reading `err` from it is valid only
      // when that key is there. The string form is checked before the object form for the same
      // reason as above.
      EXPECT_TRUE(answered) << line;
    }
  }
}

TEST_F(IpcDriver, RejectionsAndAnswersAreExact) {
  // Names are compared exactly: a capital letter or a trailing space makes another name, and the
  // text repeats it as sent, so the empty name leaves two spaces in a row. An argument that is
  // null is a type error, not a missing key, while `args` as a whole may be null. The id comes
  // back as it was sent, be it negative, a string or a text with an escaped quote.
  const std::vector<LineCase> cases = {
      {R"({"id":1,"cmd":"Binder_tree"})", R"({"id":1,"err":"Command Binder_tree not found"})"},
      {R"({"id":2,"cmd":"binder_tree "})", R"({"id":2,"err":"Command binder_tree  not found"})"},
      {R"({"id":3,"cmd":""})", R"({"id":3,"err":"Command  not found"})"},
      {R"({"id":4,"cmd":"project_startup_done"})",
       R"({"id":4,"err":"invalid args `opened` for command `project_startup_done`: command project_startup_done missing required key opened"})"},
      {R"({"id":5,"cmd":"project_startup_done","args":{"opened":"yes"}})",
       R"({"id":5,"err":"invalid args `opened` for command `project_startup_done`: invalid type: string \"yes\", expected a boolean"})"},
      {R"({"id":6,"cmd":"project_startup_done","args":{"opened":null}})",
       R"({"id":6,"err":"invalid args `opened` for command `project_startup_done`: invalid type: null, expected a boolean"})"},
      {R"({"id":"s","cmd":"pointer_show","args":{"any":[1,2]}})", R"({"id":"s","ok":null})"},
      {R"({"id":-7,"cmd":"app_capabilities","args":null})", R"({"id":-7,"ok":{"sync":false}})"},
      {R"({"id":"é\"","cmd":"fonts_list","args":{"junk":true}})",
       R"({"id":"é\"","err":{"kind":"not_implemented","message":"not implemented yet: fonts_list"}})"},
      {R"({"id":8,"cmd":"binder_tree"})", R"({"id":8,"err":{"kind":"no_project","message":"no project is open"}})"},
      {R"({"id":9,"cmd":"vorin_test:fail_blocking"})",
       R"({"id":9,"err":{"kind":"io","message":"the command didn't finish: the job failed: the test job gave up"}})"},
  };
  // None of the calls is async, so the slow or failing ones can't change the order.
  expect_answers(cases);
}

TEST_F(IpcDriver, UnreadableLinesAreReportedAndSkipped) {
  // A line whose id can't be read is answered with id null; once the id is known, later faults
  // carry it. In `not json` the parser takes the `n` for the start of `null` and fails at the `o`,
  // hence column 2. An empty line is an error too and isn't skipped in silence. The good call at
  // the end shows that the driver still reads on after ten bad lines.
  const std::vector<LineCase> cases = {
      {"not json", R"({"id":null,"driver_error":"the line is not JSON: expected ident at line 1 column 2"})"},
      {"", R"({"id":null,"driver_error":"the line is not JSON: EOF while parsing a value at line 1 column 0"})"},
      {"[1]", R"({"id":null,"driver_error":"the line is not a JSON object"})"},
      {R"({"cmd":"app_capabilities"})", R"({"id":null,"driver_error":"`id` is missing"})"},
      {R"({"id":1.5,"cmd":"app_capabilities"})", R"({"id":null,"driver_error":"`id` is not a string or an integer"})"},
      {R"({"id":null,"cmd":"app_capabilities"})", R"({"id":null,"driver_error":"`id` is not a string or an integer"})"},
      {R"({"id":3})", R"({"id":3,"driver_error":"`cmd` is not a string"})"},
      {R"({"id":"x","cmd":["app_capabilities"]})", R"({"id":"x","driver_error":"`cmd` is not a string"})"},
      {R"({"id":4,"cmd":"app_capabilities","args":[]})", R"({"id":4,"driver_error":"`args` is not an object"})"},
      {R"({"id":5,"cmd":"app_capabilities","async":"yes"})", R"({"id":5,"driver_error":"`async` is not true or false"})"},
      {R"({"id":6,"cmd":"app_capabilities"})", R"({"id":6,"ok":{"sync":false}})"},
  };
  expect_answers(cases);
}

TEST_F(IpcDriver, EventsComeBeforeTheAnswerOfTheirCall) {
  // The second payload is sent as `total`, `done` and comes back as `done`, `total`: the keys are
  // sorted when the event is written, so tests must not expect the order of sending.
  const auto [lines, status] = run(
      R"({"id":1,"cmd":"vorin_test:emit","args":{"event":"vorin://timeline-changed","payload":null}})" "\n"
      R"({"id":2,"cmd":"vorin_test:emit","args":{"event":"vorin://open-progress","payload":{"total":9,"done":1}}})" "\n");
  EXPECT_EQ(status, 0);
  const std::vector<std::string> expected = {
      R"({"event":"vorin://timeline-changed","payload":null})",
      R"({"id":1,"ok":null})",
      R"({"event":"vorin://open-progress","payload":{"done":1,"total":9}})",
      R"({"id":2,"ok":null})",
  };
  // Comparing the whole list fixes the order as well: each event stands directly before the answer
  // of the call that sent it.
  EXPECT_EQ(lines, expected);
}

TEST_F(IpcDriver, AsyncCallsDoNotHoldBackLaterLines) {
  // `slow` is read first but sleeps 400 ms in the background. `fast` and `sync` together need
  // little more than 1 ms, so both are answered before it. A `sleep` answers the milliseconds it
  // was given.
  const auto [lines, status] = run(R"({"id":"slow","cmd":"vorin_test:sleep","args":{"ms":400},"async":true})" "\n"
                                   R"({"id":"fast","cmd":"app_capabilities"})" "\n"
                                   R"({"id":"sync","cmd":"vorin_test:sleep","args":{"ms":1}})" "\n");
  EXPECT_EQ(status, 0);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], R"({"id":"fast","ok":{"sync":false}})");
  EXPECT_EQ(lines[1], R"({"id":"sync","ok":1})");
  // Still answered at the end of input.
  EXPECT_EQ(lines[2], R"({"id":"slow","ok":400})");
}

TEST_F(IpcDriver, CallsWithoutAsyncAreAnsweredInOrder) {
  // The first call is the slow one on purpose: if the two ran side by side, the call with 0 ms
  // would be answered first.
  const auto [lines, status] = run(R"({"id":1,"cmd":"vorin_test:sleep","args":{"ms":200}})" "\n"
                                   R"({"id":2,"cmd":"vorin_test:sleep","args":{"ms":0}})");  // no final line feed
  EXPECT_EQ(status, 0);
  EXPECT_EQ(lines, (std::vector<std::string>{R"({"id":1,"ok":200})", R"({"id":2,"ok":0})"}));
}

// A child is driven by hand here because the signal has to arrive at a known point, between two
// answers.
TEST_F(IpcDriver, TerminationWaitsForOutstandingAnswers) {
  test::ChildProcess child(kIpc, env());
  child.write(R"({"id":1,"cmd":"vorin_test:sleep","args":{"ms":300},"async":true})" "\n"
              R"({"id":2,"cmd":"app_capabilities"})" "\n");
  EXPECT_EQ(child.read_line(), R"({"id":2,"ok":{"sync":false}})");
  child.signal(SIGTERM);  // the input stays open
  EXPECT_EQ(child.read_line(), R"({"id":1,"ok":300})");
  // The output ends after the last answer: nothing more is written and the child closes it on its
  // own.
  EXPECT_EQ(child.read_line(), std::nullopt);
  EXPECT_EQ(child.wait(), 0);
}

TEST_F(IpcDriver, FailedOutputExitsWithOne) {
  // On Linux every write to `/dev/full` fails with "no space left on device", which makes the
  // failure certain without filling a disk.
  test::ChildProcess child(kIpc, env(), "/dev/full");
  child.write(R"({"id":1,"cmd":"app_capabilities"})" "\n" R"({"id":2,"cmd":"app_capabilities"})" "\n");
  // The end of input makes sure that the child ends in any case; the status then tells whether it
  // noticed that its answers were lost.
  child.close_input();
  EXPECT_EQ(child.wait(), 1);
}

TEST_F(IpcDriver, RecentProjectsAndStartUpReopen) {
  // `book` is created and `gone` isn't, so only one of the two projects in the stored list can
  // still be opened.
  const std::string book = (home_.path() / "book").string();
  std::filesystem::create_directories(book);
  const std::string gone = (home_.path() / "gone").string();
  // Hides the fixture's `env()` inside this test. It answers the same `XDG_DATA_HOME` that the
  // child gets, so `app_data_dir` leads to the folder the child will use; every other variable
  // counts as unset.
  const EnvLookup env = [this](const char* name) -> std::optional<std::string> {
    if (std::string_view(name) == "XDG_DATA_HOME") return home_.path().string();
    return std::nullopt;
  };
  // The folder and its `recent.json` must be there before the child starts, as the first call
  // already reads the list.
  std::filesystem::create_directories(app_data_dir(env).value());
  // `gone` stands first in the file and the reopen mark names `book`, so a result that just took
  // the first entry would be seen.
  test::write_file(app_data_dir(env).value() / "recent.json",
                   R"({"projects":[{"path":")" + gone + R"(","title":"Gone","opened_at":"2026-01-01T00:00:00Z"},)"
                   R"({"path":")" + book + R"(","title":"The Book","opened_at":"2026-01-02T00:00:00Z"}],)"
                   R"("reopen":{"last":")" + book + R"("}})");
  // The six calls build on each other in one process. Call 2 takes up the project to reopen, call
  // 3 finds that nobody reported it done, and call 4 finds nothing left to try. The order is
  // certain because no call is async.
  const auto [lines, status] = run(R"({"id":1,"cmd":"recent_projects"})" "\n"
                                   R"({"id":2,"cmd":"project_startup"})" "\n"
                                   R"({"id":3,"cmd":"project_startup"})" "\n"
                                   R"({"id":4,"cmd":"project_startup"})" "\n"
                                   R"({"id":5,"cmd":"project_startup_done","args":{"opened":true}})" "\n"
                                   R"({"id":6,"cmd":"project_close"})" "\n");
  EXPECT_EQ(status, 0);
  // The missing project is left out of the answer to call 1, not listed as unavailable.
  const std::vector<std::string> expected = {
      R"({"id":1,"ok":[{"path":")" + book + R"(","title":"The Book","opened_at":"2026-01-02T00:00:00Z"}]})",
      R"({"id":2,"ok":{"path":")" + book + R"(","title":"The Book","outcome":"open"}})",
      // The reopen was never reported done: the next start says it crashed, the one after has nothing.
      R"({"id":3,"ok":{"path":")" + book + R"(","title":"The Book","outcome":"crashed"}})",
      R"({"id":4,"ok":null})",
      R"({"id":5,"ok":null})",
      R"({"id":6,"ok":null})",
  };
  EXPECT_EQ(lines, expected);
  // Closing clears the mark.
  const std::string stored = test::read_file(app_data_dir(env).value() / "recent.json");
  // The blank after the colon is part of the check: the stored file is written with spaces, unlike
  // the output lines.
  EXPECT_NE(stored.find(R"("last": null)"), std::string::npos) << stored;
}

TEST_F(IpcDriver, LongLinesAreRead) {
  // 1,048,576 bytes in the payload alone, so the request can't fit in one small read and has to be
  // put together from many.
  const std::string payload(1 << 20, 'x');
  const auto [lines, status] =
      run(R"({"id":1,"cmd":"vorin_test:emit","args":{"event":"vorin://e","payload":")" + payload + "\"}}\n");
  EXPECT_EQ(status, 0);
  ASSERT_EQ(lines.size(), 2u);
  // The payload must come back whole, byte for byte; of the second line, the answer, only the
  // presence is checked.
  EXPECT_EQ(lines[0], R"({"event":"vorin://e","payload":")" + payload + "\"}");
}

}  // namespace
}  // namespace vorin
