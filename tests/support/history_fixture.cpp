/*
 * Opens test projects together with their history, with a fixed clock, a separate repository
 * folder and no background job, and runs shell commands to inspect the result. HistoryProject
 * keeps its folders across reopen, so a test can close a project and look at what was stored.
 */
#include "support/history_fixture.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

#include "core/files/disk_fs.hpp"

namespace vorin::test {

void HistoryProject::open(const FileList& files, std::shared_ptr<ProjectFs> fs) {
  write_project(dir.path(), files);
  reopen(std::move(fs));
}

// Without `fs` the project opens on the default file system, even if open was given another one.
// The old project is released first, so two never share the folder. A failed assertion ends only
// this method and leaves `project` null for the caller.
void HistoryProject::reopen(std::shared_ptr<ProjectFs> fs) {
  project.reset();
  project = fs ? open_for_test_with_fs(std::move(fs), dir.path(), clock) : open_for_test(dir.path(), clock);
  ASSERT_TRUE(project != nullptr);
  CheckpointTimerConfig options;
  options.repository_folder = data.path();
  // The history gets a copy, so later changes to `env` count from the next reopen.
  auto seen = env;
  options.env = [seen](const char* name) -> std::optional<std::string> {
    const auto found = seen.find(name);
    if (found == seen.end()) return std::nullopt;
    return found->second;
  };
  options.start_job = false;
  open_history(project->history, options);
}

void HistoryProject::touch(const std::string& rel, const std::string& text) {
  std::filesystem::create_directories((dir.path() / rel).parent_path());
  write_file(dir.path() / rel, text);
  // The write goes around the project, so its counter has to be raised by hand.
  project->history->write_counter->fetch_add(1);
}

// The folder is put in single quotes and must not contain one itself. The status stays -1 when the
// shell cannot be started or is ended by a signal.
CommandOutput run_in(const std::filesystem::path& folder, const std::string& command) {
  CommandOutput result;
  const std::string line = "cd '" + folder.string() + "' && " + command + " 2>&1";
  FILE* pipe = popen(line.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> buffer{};
  std::size_t got = 0;
  while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.out.append(buffer.data(), got);
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// A missing git makes the shell exit with 127, so this gives false.
bool git_available() { return run_in("/", "git --version").status == 0; }

OpenProjectPtr open_with_history_in(std::shared_ptr<ProjectFs> fs, const std::filesystem::path& root,
                                    const std::filesystem::path& repos) {
  OpenProjectPtr project = open_for_test_with_fs(std::move(fs), root, std::make_shared<FixedClock>(1700000000, 0));
  if (project == nullptr) return nullptr;
  CheckpointTimerConfig options;
  options.repository_folder = repos;
  options.env = [](const char*) -> std::optional<std::string> { return std::nullopt; };
  options.start_job = false;
  open_history(project->history, options);
  return project;
}

}  // namespace vorin::test
