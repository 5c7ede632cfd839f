/*
 * Lists a project's files, reads them through a pool of workers and collects the results in a
 * read-ahead object for the load. The workers' progress passes one shared throttle, guarded by a
 * mutex, that decides which counts reach the front end. The elapsed time is measured from before
 * the listing, so a slow listing counts too.
 */
#include "commands/app/open_warmup.hpp"

#include <cstdio>
#include <mutex>

#include "commands/ipc/ipc_reply.hpp"
#include "base/log_line.hpp"
#include "core/events/progress_payloads.hpp"
#include "core/project/warm_files.hpp"
#include "core/files/disk_fs.hpp"

namespace vorin {
namespace {

constexpr const char* kOpenProgress = "vorin://open-progress";

void send_progress(const SendEvent& send, std::size_t done, std::size_t total) {
  // Progress is optional: without a sender the files are still read.
  if (!send) return;
  auto sent = send(kOpenProgress, ipc_reply_body(OpenProgress{static_cast<std::uint32_t>(done),
                                                              static_cast<std::uint32_t>(total)}));
  if (!sent.ok()) log_line("open progress not emitted: " + sent.error());
}

}  // namespace

std::shared_ptr<OpenPrefetch> warm_up_project_files(ProjectFs& fs, const Path& folder, const SendEvent& send,
                                                    OpenThrottle throttle) {
  auto prefetched = std::make_shared<OpenPrefetch>();
  auto project_file = fs.stat(folder / "vorin.yaml");
  // Checked before the listing, so a folder that isn't a project isn't walked or read.
  if (!project_file.ok() || !project_file.value() || !project_file.value()->is_file) return prefetched;
  const auto start = ProgressClock::now();
  throttle.start = start;
  // Clears what a throttle passed in by the caller may hold from earlier use.
  throttle.last.reset();
  const std::vector<Path> files = warm_file_list(fs, folder);

  std::mutex throttle_mutex;
  bool emitted = false;
  warm_files(fs, files, kWarmWorkers, [&](std::size_t done, std::size_t total) {
    {
      std::lock_guard lock(throttle_mutex);
      // Check and `emitted` share the lock, as the callback may run on several workers; the event
      // itself is sent after the lock is released.
      if (!throttle_ready(throttle, ProgressClock::now())) return;
      emitted = true;
    }
    send_progress(send, done, total);
  }, prefetched.get(), folder);
  // Bypasses the throttle so that shown progress ends full, for example 240 of 240, even if the
  // last counts were held back. A warm-up too quick to send anything stays silent.
  if (emitted) send_progress(send, files.size(), files.size());

  const auto took = std::chrono::duration<double>(ProgressClock::now() - start).count();
  if (took > 1.0) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", took);
    log_line("read the project's " + std::to_string(files.size()) + " files first in " + seconds +
             " s (a folder that downloads them?)");
  }
  return prefetched;
}

std::shared_ptr<OpenPrefetch> warm_up_project_files(const Path& folder, const SendEvent& send) {
  DiskFs fs(folder);
  return warm_up_project_files(fs, folder, send);
}

}  // namespace vorin
