// The web-clip commands: clipping a page as a long job that can be cancelled by
// its job id, cancelling it, and clipping text the writer already has.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "commands/framework/long_job_count.hpp"
#include "core/clipping/clip_jobs.hpp"
#include "core/clipping/web_clip.hpp"

namespace vorin {
namespace {

// The job's cancel flag is entered under its id (replacing another clip's of the same id)
// and taken out when the clip ends, only while the entry is still this clip's own: a
// second clip started under the same id stays cancellable after the first has ended.
// The clip runs on the blocking pool; the worker waits for it.
IpcResult<WebClipResult> run_web_clip(AppState& app, const std::string& url, bool images, std::uint32_t job) {
  auto project = app.shared_open_project();
  if (!project.ok()) return std::move(project).error();
  const std::shared_ptr<OpenProject> held = std::move(project).value();
  LongJobTicket ticket;
  const ClipJobEntry entry(job);
  return run_blocking(app.runtime(), [&] { return web_clip(*held, url, images, entry.flag()); });
}

IpcResult<void> run_web_clip_cancel(AppState& app, std::uint32_t job) {
  auto project = app.shared_open_project();
  if (!project.ok()) return std::move(project).error();
  (void)clip_jobs()->cancel(job);
  return {};
}

const CommandDef kClipCommands[] = {
    {"web_clip", command(run_web_clip, arg<std::string>("url"), arg<bool>("images"), arg<std::uint32_t>("job"))},
    {"web_clip_cancel", command(run_web_clip_cancel, arg<std::uint32_t>("job"))},
    {"web_clip_text", blocking_project_command(web_clip_text, arg<std::string>("url"), arg<std::string>("title"),
                                              arg<std::string>("text", kArgBodyLimit))},
};

}  // namespace

void add_clip_commands(CommandTable& table) { table.add(kClipCommands); }

}  // namespace vorin
