#pragma once
// The start-up reopen decision over the reopen mark, and the few helpers around it.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/recent_project.hpp"

namespace vorin {

inline constexpr std::chrono::seconds kStartupProbeWait{2};

struct StartupDecision {
  std::optional<StartupOutcome> outcome;  // none: nothing to reopen
  std::string path;
  Reopen next;  // the mark to store
};

// Whether the decision needs to know if the `last` folder exists.
bool startup_needs_probe(const Reopen& mark);

// `last_exists` is the probe's answer (only looked at when a probe is needed):
// a crash mark answers "crashed" and clears; a present folder answers "open" and marks it as
// being tried; a missing folder answers "missing" and clears; no mark answers nothing.
StartupDecision decide_startup(const Reopen& mark, bool last_exists);

// Tests on a detached thread whether `path` is an existing folder; none when no answer came
// within `wait` (the thread is left to finish on its own).
std::optional<bool> probe_folder(const std::string& path, std::chrono::milliseconds wait);

// The title shown for a start-up outcome: the recent entry's title for the path, else the last
// path component ("/" or "\" separated, trailing separators ignored), else the whole path.
std::string startup_title(const std::vector<RecentProject>& recent, std::string_view path);

// "Missing" / "Crashed", for the log line.
std::string_view startup_outcome_name(StartupOutcome outcome);

}  // namespace vorin
