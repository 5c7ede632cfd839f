#pragma once
// A fresh project, created on disk and placed in the open-project slot of an
// AppState, with the program's command table behind a dispatcher. Answers
// are compact JSON; ids the project draws are swapped for names given by the
// test ("{part}"), so whole answers can be compared.

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>

#include "commands/framework/command_areas.hpp"
#include "commands/framework/dispatcher.hpp"
#include "core/project/project_layout.hpp"
#include "core/files/disk_fs.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin::test {

struct Answer {
  bool ok = false;
  std::string json;
  bool operator==(const Answer&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Answer& answer) {
  return out << (answer.ok ? "ok " : "err ") << answer.json;
}

class ProjectSession : public ::testing::Test {
 protected:
  static constexpr std::int64_t kNow = 1700000000;  // 2023-11-14 22:13:20 UTC

  ProjectSession() { open_book(); }
  // With the app's services made for the session's temporary folder (its data folders, a key store).
  explicit ProjectSession(const std::function<AppServices(const std::filesystem::path& temp)>& services)
      : state_(std::make_shared<AppState>(services(dir_.path()))) {
    open_book();
  }
  void open_book() {
    ProjectLoadOptions options;
    options.clock = clock_;
    SyncDetectOptions detect{[](std::string_view) -> std::optional<std::string> { return std::nullopt; }};
    auto created = project_create_with_fs(make_disk_fs(), dir_.path() / "book", "Book", detect, options);
    EXPECT_TRUE(created.ok()) << (created.ok() ? "" : created.error().display());
    std::shared_ptr<OpenProject> project(std::move(created).value().release());
    root_id_ = project_lock(*project)->store.root_id;
    names_[root_id_] = "{root}";
    state_->lock_project_slot().project() = project;
  }
  ~ProjectSession() override {
    (void)state_->close_open_project();
    state_->runtime().shutdown();
  }

  // The answer with every known id replaced by its name.
  Answer call(const std::string& name, nlohmann::json args = nlohmann::json::object()) {
    std::promise<Answer> answer;
    auto future = answer.get_future();
    dispatcher_.dispatch(
        IpcCall{name, std::move(args), [&answer](bool ok, std::string json) { answer.set_value({ok, json}); }});
    Answer got = future.get();
    for (const auto& [id, label] : names_) {
      for (std::size_t at = got.json.find(id); at != std::string::npos; at = got.json.find(id, at))
        got.json.replace(at, id.size(), label);
    }
    return got;
  }

  // Creates a node and names its id.
  std::string create(const std::string& label, nlohmann::json args) {
    std::promise<Answer> answer;
    auto future = answer.get_future();
    dispatcher_.dispatch(IpcCall{"node_create", std::move(args),
                                 [&answer](bool ok, std::string json) { answer.set_value({ok, json}); }});
    const Answer got = future.get();
    EXPECT_TRUE(got.ok) << got.json;
    const std::string id = nlohmann::json::parse(got.json).at("id").get<std::string>();
    names_[id] = "{" + label + "}";
    return id;
  }

  std::filesystem::path root() const { return dir_.path() / "book"; }
  std::string file(const std::string& rel) const { return read_file(root() / rel); }

  TempDir dir_;
  std::shared_ptr<FixedClock> clock_ = std::make_shared<FixedClock>(kNow);
  std::shared_ptr<AppState> state_ = std::make_shared<AppState>();
  Dispatcher dispatcher_{state_, app_command_table()};
  std::string root_id_;
  std::map<std::string, std::string> names_;
};

}  // namespace vorin::test
