#pragma once
// The statistics commands of the open project: the daily series, the current
// session and the word-count targets of the project file.

#include <cstdint>

#include "base/result.hpp"
#include "core/counts/targets.hpp"
#include "core/project/open_project.hpp"
#include "core/project/project_info.hpp"
#include "core/stats/stats_series.hpp"

namespace vorin {

Result<StatsSeries> stats_series(OpenProject& project, std::uint32_t days);
Result<SessionStatus> session_status(OpenProject& project, SessionMode mode);
Result<ProjectInfo> targets_set(OpenProject& project, const Targets& targets);

}  // namespace vorin
