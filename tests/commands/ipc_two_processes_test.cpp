// Two vorin-ipc processes with their own profiles on one project: the project
// is held by the first to open it until it closes it.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "support/child_process.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

const std::string kIpc = std::string(VORIN_BIN_DIR) + "/vorin-ipc";

// One vorin-ipc process with a profile of its own.
class IpcProcess {
 public:
  IpcProcess() : child_(kIpc, {"XDG_DATA_HOME=" + home_.path().string(), "VORIN_PROFILE="}) {}

  // The answer of the call, events skipped: {"ok":...} or {"err":...}.
  nlohmann::json call(const std::string& cmd, nlohmann::json args = nlohmann::json::object()) {
    const int id = ++next_id_;
    child_.write(nlohmann::json{{"id", id}, {"cmd", cmd}, {"args", args}}.dump() + "\n");
    while (auto line = child_.read_line()) {
      auto answer = nlohmann::json::parse(*line);
      if (answer.contains("event")) continue;
      EXPECT_EQ(answer.value("id", -1), id) << *line;
      answer.erase("id");
      return answer;
    }
    ADD_FAILURE() << "no answer to " << cmd;
    return nullptr;
  }

 private:
  test::TempDir home_;
  test::ChildProcess child_;
  int next_id_ = 0;
};

TEST(IpcTwoProcesses, TheSecondOpenIsBusyUntilTheFirstCloses) {
  test::TempDir work;
  test::write_project(work.path(), {{"manuscript/a.md", "---\nid: doca\ntitle: A\n---\nOnce.\n"}});
  const nlohmann::json open_args = {{"path", work.path().string()}};
  IpcProcess first;
  IpcProcess second;
  struct Step {
    std::string name;
    IpcProcess* process;
    std::string cmd;
    std::string answer;  // "ok" or the error kind
  };
  const std::vector<Step> steps = {
      {"the first opens", &first, "project_open", "ok"},
      {"the second is refused", &second, "project_open", "busy"},
      {"the first closes", &first, "project_close", "ok"},
      {"the second opens", &second, "project_open", "ok"},
      {"now the first is refused", &first, "project_open", "busy"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    const auto answer = s.process->call(s.cmd, s.cmd == "project_open" ? open_args : nlohmann::json::object());
    if (s.answer == "ok") {
      EXPECT_TRUE(answer.contains("ok")) << answer.dump();
      continue;
    }
    ASSERT_TRUE(answer.contains("err")) << answer.dump();
    EXPECT_EQ(answer["err"]["kind"], s.answer);
    EXPECT_NE(answer["err"]["message"].get<std::string>().find("open in another Vorin process"), std::string::npos)
        << answer.dump();
  }
}

}  // namespace
}  // namespace vorin
