#pragma once
// A project on disk with its history opened (no job thread, no sync folder
// unless the environment says so), and a few helpers to look at it with the
// real git command line.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/project/history_context.hpp"
#include "core/history/history_records.hpp"
#include "core/history/project_history.hpp"
#include "core/history/open_history.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin::test {

struct HistoryProject {
  TempDir dir;   // the project folder
  TempDir data;  // the application's "repos" folder
  std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(1700000000, 0);
  std::map<std::string, std::string> env;  // the environment the history sees
  OpenProjectPtr project;

  // Writes the files, opens the project and its history.
  void open(const FileList& files, std::shared_ptr<ProjectFs> fs = nullptr);
  // Opens (again) what is on disk.
  void reopen(std::shared_ptr<ProjectFs> fs = nullptr);
  HistoryContext& history() { return *project->history; }
  const std::filesystem::path& root() const { return dir.path(); }
  // Writes a file straight to disk and counts it as a change of the project.
  void touch(const std::string& rel, const std::string& text);
};

// The project at `root` opened through `fs` with the fixture's clock and its history
// kept below `repos`, no job running and no settings read from the environment: a
// killed child's side of a test. Null when it does not open.
OpenProjectPtr open_with_history_in(std::shared_ptr<ProjectFs> fs, const std::filesystem::path& root,
                                    const std::filesystem::path& repos);

// Runs a command line in the folder; the exit status and what it printed.
struct CommandOutput {
  int status = -1;
  std::string out;
};
CommandOutput run_in(const std::filesystem::path& folder, const std::string& command);
bool git_available();

}  // namespace vorin::test
