// The project commands that need no project store of their own: the
// capability query, the recent list and the two start-up commands.

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "commands/app/app_capabilities.hpp"
#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "commands/app/recent_store.hpp"
#include "commands/app/startup_project.hpp"
#include "base/log_line.hpp"

namespace vorin {
namespace {

constexpr std::chrono::seconds kStartupProbeWait{2};

IpcResult<AppCapabilities> run_app_capabilities(AppState&) { return AppCapabilities{}; }

// Folders that no longer exist are left out of the answer only; the stored list isn't rewritten,
// so a project on a drive that comes back is listed again.
IpcResult<std::vector<RecentProject>> run_recent_projects(AppState& app) {
  std::vector<RecentProject> kept;
  for (auto& project : read_recent_projects(app.env()))
    if (is_existing_folder(project.path)) kept.push_back(std::move(project));
  return kept;
}

// Asks on a thread of its own whether the folder exists; a folder on a hung
// share leaves that thread to finish alone.
std::optional<bool> probe_folder(AppState& app, const std::string& path) {
  // The promise is shared with the thread because this function may return first: after a timeout
  // the late answer still has a live promise to go to, and nobody reads it.
  auto answer = std::make_shared<std::promise<bool>>();
  auto future = answer->get_future();
  try {
    std::thread([answer, path] { answer->set_value(is_existing_folder(path)); }).detach();
  } catch (const std::system_error&) {
    // No thread could be started, which the caller treats like a folder that didn't answer.
    return std::nullopt;
  }
  ThreadPool::WaitingSection waiting(&app.runtime().workers());
  if (future.wait_for(kStartupProbeWait) != std::future_status::ready) return std::nullopt;
  return future.get();
}

IpcResult<std::optional<StartupProject>> run_project_startup(AppState& app) {
  const EnvLookup& env = app.env();
  const Reopen mark = read_reopen_mark(env);
  bool exists = false;
  // The folder is probed only when there is a last project and no start is marked as being tried.
  // Otherwise exists stays false and decide_startup goes by the mark alone.
  if (!mark.trying && mark.last) {
    const auto probed = probe_folder(app, *mark.last);
    if (!probed) {
      log_line("not reopening the last project at start: its folder didn't answer in time");
      // Returns before the mark is written, so a share that is slow today leaves it unchanged and
      // the next start asks again.
      return std::optional<StartupProject>{};
    }
    exists = *probed;
  }
  const StartupDecision decision = decide_startup(mark, exists);
  // The new mark is saved before the answer goes out, and also when there is no outcome, so it is
  // on record before the front end begins to open anything.
  const bool saved = write_reopen_mark(env, decision.new_mark);
  if (!decision.outcome) return std::optional<StartupProject>{};
  // Only opening depends on the saved mark. A missing or crashed outcome is still answered when
  // the save failed, since it opens nothing.
  if (!saved && decision.outcome == StartupOutcome::open) {
    log_line("not reopening the last project at start: its mark couldn't be saved");
    return std::optional<StartupProject>{};
  }
  if (decision.outcome == StartupOutcome::missing) log_line("not reopening the last project at start: Missing");
  if (decision.outcome == StartupOutcome::crashed) log_line("not reopening the last project at start: Crashed");
  return std::optional<StartupProject>{StartupProject{
      decision.path, startup_title(read_recent_projects(env), decision.path), *decision.outcome}};
}

IpcResult<void> run_project_startup_done(AppState& app, bool opened) {
  const Reopen mark = read_reopen_mark(app.env());
  // After a successful open the last path is kept; otherwise the mark is left empty, and the next
  // start has no folder to probe.
  write_reopen_mark(app.env(), Reopen{opened ? mark.last : std::nullopt, std::nullopt});
  return {};
}

const CommandDef kProjectCommands[] = {
    {"app_capabilities", command(run_app_capabilities)},
    {"recent_projects", command(run_recent_projects)},
    {"project_startup", command(run_project_startup)},
    {"project_startup_done", command(run_project_startup_done, arg<bool>("opened"))},
};

}  // namespace

void add_project_commands(CommandTable& table) { table.add(kProjectCommands); }

}  // namespace vorin
