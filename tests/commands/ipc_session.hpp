#pragma once
// One run of vorin-ipc as a child process, for tests: calls answered in turn,
// the events sent on the way gathered.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/child_process.hpp"
#include "support/temp_dir.hpp"

namespace vorin::test {

using namespace std::chrono_literals;
using nlohmann::json;

const std::string kIpc = std::string(VORIN_BIN_DIR) + "/vorin-ipc";

// One run of vorin-ipc: calls answered in turn, events gathered on the way.
class IpcCalls {
 public:
  explicit IpcCalls(const TempDir& home, const std::vector<std::string>& extra_env = {})
      : child_(kIpc, with_env(home, extra_env)) {}
  ~IpcCalls() { end(); }

  // {"ok": value} or {"err": rejection}.
  json call(const std::string& cmd, const json& args = json::object()) { return answer(send(cmd, args), cmd); }

  // Sends a call; `answer` takes its answer. An `async` call does not hold up the calls after it.
  int send(const std::string& cmd, const json& args = json::object(), bool async = false) {
    const int id = ++next_id_;
    json line{{"id", id}, {"cmd", cmd}, {"args", args}};
    if (async) line["async"] = true;
    child_.write(line.dump() + "\n");
    return id;
  }
  json answer(int id, const std::string& what = "a call") {
    if (auto kept = answers_.find(id); kept != answers_.end()) {
      json message = std::move(kept->second);
      answers_.erase(kept);
      return message;
    }
    while (auto line = child_.read_line(60s)) {
      json message = json::parse(*line);
      if (message.contains("event")) {
        events.push_back(std::move(message));
      } else if (message.value("id", json()) == id) {
        return message;
      } else if (message.contains("id") && message["id"].is_number_integer()) {
        answers_[message["id"].get<int>()] = std::move(message);
      }
    }
    ADD_FAILURE() << "no answer to " << what;
    return json::object();
  }
  json ok(const std::string& cmd, const json& args = json::object()) {
    json answer = call(cmd, args);
    EXPECT_TRUE(answer.contains("ok")) << cmd << ": " << answer.dump();
    return answer.value("ok", json());
  }
  // Waits for an event by name, reading further lines for at most `timeout`.
  bool wait_event(const std::string& name, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!has_event(name)) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left <= 0ms) return false;
      auto line = child_.read_line(left);
      if (!line) return false;
      json message = json::parse(*line);
      if (message.contains("event")) events.push_back(std::move(message));
    }
    return true;
  }
  bool has_event(const std::string& name) const {
    return std::any_of(events.begin(), events.end(), [&](const json& e) { return e["event"] == name; });
  }
  int end() {
    if (ended_) return 0;
    ended_ = true;
    child_.close_input();
    (void)child_.read_all();
    return child_.wait();
  }

  std::vector<json> events;

 private:
  static std::vector<std::string> with_env(const TempDir& home, const std::vector<std::string>& extra) {
    std::vector<std::string> env{"XDG_DATA_HOME=" + home.path().string(), "VORIN_PROFILE=", "HOSTNAME=testbox"};
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
  }

  ChildProcess child_;
  std::map<int, json> answers_;
  int next_id_ = 0;
  bool ended_ = false;
};

}  // namespace vorin::test
