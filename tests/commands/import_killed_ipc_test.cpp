// vorin-ipc killed at random moments of an import of a large Markdown folder:
// the destination is then nothing or the whole project, and the next import
// into it succeeds.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "support/child_process.hpp"
#include "support/temp_dir.hpp"

namespace vorin::test {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

const std::string kIpc = std::string(VORIN_BIN_DIR) + "/vorin-ipc";
// At 50 scenes a folder this makes eight folders, `Part 0` to `Part 7`.
constexpr int kScenes = 400;
constexpr int kKills = 6;

// Puts the data folder of the child inside the test's own directory, so runs don't touch the
// user's data or each other.
std::vector<std::string> ipc_env(const TempDir& home) {
  return {"XDG_DATA_HOME=" + home.path().string(), "VORIN_PROFILE="};
}

// One request is one line: `dump()` without an indent writes no line breaks, and the added line
// feed ends the request.
std::string import_call(const std::filesystem::path& source, const std::filesystem::path& dest) {
  return json{{"id", 1},
              {"cmd", "import_project"},
              {"args", {{"kind", "markdown"}, {"source", source.string()}, {"dest", dest.string()}, {"lang", "en"}}}}
             .dump() +
         "\n";
}

// The answer to the import, events skipped.
json import_answer(ChildProcess& child) {
  // Waits up to 120 seconds for each line, not for the whole import, so an import that keeps
  // sending events may take longer.
  while (auto line = child.read_line(120s)) {
    json message = json::parse(*line);
    if (!message.contains("event")) return message;
  }
  // A null value contains no key, so the caller's check for `ok` fails with a message when the
  // child gave no answer.
  return json();
}

// A missing project and one without a manuscript folder both count as 0, which lets the caller
// treat 0 as "nothing was imported".
int scenes_in(const std::filesystem::path& project) {
  int count = 0;
  if (!std::filesystem::exists(project / "manuscript")) return 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(project / "manuscript")) {
    if (entry.path().extension() == ".md") ++count;
  }
  return count;
}

// Looks only at the direct entries of `parent`, where the destinations themselves are made, and
// not inside the projects.
bool has_staging_left(const std::filesystem::path& parent) {
  for (const auto& entry : std::filesystem::directory_iterator(parent)) {
    if (entry.path().filename().string().starts_with(".vorin-import-")) return true;
  }
  return false;
}

TEST(ImportKilledIpc, AKilledImportIsNothingOrWholeAndTheRetrySucceeds) {
  TempDir dir;
  TempDir home;
  const auto source = dir / "notes";
  for (int i = 0; i < kScenes; ++i) {
    const auto folder = source / ("Part " + std::to_string(i / 50));
    std::filesystem::create_directories(folder);
    write_file(folder / ("Scene " + std::to_string(i) + ".md"), "Scene " + std::to_string(i) + " text.\n");
  }

  // How long a whole import takes here, so that the kills fall inside one.
  const auto started = std::chrono::steady_clock::now();
  {
    // The first run is left alone to the end. It gives the time that the kills are spread over and
    // shows that the source can be imported at all.
    ChildProcess child(kIpc, ipc_env(home));
    child.write(import_call(source, dir / "whole"));
    const json answer = import_answer(child);
    ASSERT_TRUE(answer.contains("ok")) << answer.dump();
    // The end of input lets the child finish; its output is then read to the end before the wait,
    // so it can't block on a full pipe.
    child.close_input();
    (void)child.read_all();
    child.wait();
  }
  // Includes the start and the exit of the process, so some delays may fall just before or just
  // after the import's own work.
  const auto whole_ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  ASSERT_EQ(scenes_in(dir / "whole"), kScenes);

  // The fixed seed keeps the engine's sequence the same from run to run, but the delays still
  // scale with the time measured above.
  std::mt19937 random(41);
  std::uniform_int_distribution<long> delay_ms(0, std::max<long>(1, whole_ms.count()));
  for (int kill_no = 0; kill_no < kKills; ++kill_no) {
    // Each round has its own destination, so a project finished in one round can't turn the next
    // into `already_exists`.
    const auto dest = dir / ("Novel " + std::to_string(kill_no));
    const long delay = delay_ms(random);
    SCOPED_TRACE("killed after " + std::to_string(delay) + " ms");
    {
      ChildProcess child(kIpc, ipc_env(home));
      child.write(import_call(source, dest));
      std::this_thread::sleep_for(std::chrono::milliseconds(delay));
      // SIGKILL can't be caught, so no cleanup code of the child runs; what is on disk now is what
      // a crash would leave.
      child.signal(SIGKILL);
      // The child must be gone before the folder is counted, or the count could be taken while
      // files are still changing.
      child.wait();
    }
    const int left = scenes_in(dest);
    // A count between the two, such as 137 of 400, would mean that the destination became visible
    // before it was complete.
    EXPECT_TRUE(left == 0 || left == kScenes) << left << " of " << kScenes << " scenes";
    // The scenes alone don't make the project whole: the report has to be in place as well.
    if (left == kScenes) {
      EXPECT_TRUE(std::filesystem::exists(dest / ".vorin/import-report.md"));
    }

    // The retry runs in a new process with the same data folder, so anything the killed one left
    // there is in play too.
    ChildProcess again(kIpc, ipc_env(home));
    again.write(import_call(source, dest));
    const json answer = import_answer(again);
    // The kill decides which answer is right: with nothing at the destination the import must run,
    // and with a whole project there it must be refused, leaving that project as it is.
    if (left == 0) {
      ASSERT_TRUE(answer.contains("ok")) << answer.dump();
      EXPECT_EQ(answer["ok"]["report"]["docs"], kScenes);
    } else {
      EXPECT_EQ(answer["err"]["kind"], "already_exists") << answer.dump();
    }
    // Holds on both paths: the retry has just made the project, or the refusal left the finished
    // one untouched.
    EXPECT_EQ(scenes_in(dest), kScenes);
    // Checked only after the retry has answered: a killed run may leave its staging folder behind,
    // but the next import has to clear it.
    EXPECT_FALSE(has_staging_left(dir.path()));
    again.close_input();
    (void)again.read_all();
    again.wait();
  }
}

}  // namespace
}  // namespace vorin::test
