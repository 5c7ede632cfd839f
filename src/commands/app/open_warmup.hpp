#pragma once
// Reading a project's text files once before it is loaded, on up to 16 threads, so that a folder
// whose files download on first access is local by the time the load reads it. What it listed and
// read is handed to the load, which then lists and reads none of it again. Progress goes to
// the front end as "vorin://open-progress", throttled: nothing in the first 300 ms, then at most
// one event per 100 ms, and a final one when any was sent.

#include <memory>

#include "commands/framework/app_events.hpp"
#include "core/events/progress_throttle.hpp"
#include "core/files/project_fs.hpp"
#include "core/project/open_prefetch.hpp"

namespace vorin {

// Does nothing (and gives an empty read-ahead) for a folder without "vorin.yaml"; never fails.
// `throttle` gives the start delay and the gap (its start is set here).
std::shared_ptr<OpenPrefetch> warm_up_project_files(ProjectFs& fs, const Path& folder, const SendEvent& send,
                                                    OpenThrottle throttle = {});
std::shared_ptr<OpenPrefetch> warm_up_project_files(const Path& folder, const SendEvent& send);

}  // namespace vorin
