#pragma once
// Writing the pending writing-statistics rows of an open project to its
// device's log under ".vorin/stats". All of these run under the project lock.

#include <optional>
#include <vector>

#include "core/project/project_state.hpp"
#include "core/stats/stats_row.hpp"

namespace vorin {

// Appends the rows to the device's log (rotated first at 256 KiB) with one
// atomic write. None when the rows are done with (written, or dropped because
// no device is set or the project folder is gone); the rows back when the
// write failed and they must be kept.
std::optional<std::vector<StatsRow>> write_stats_rows(ProjectState& state, std::vector<StatsRow> rows);

// The rows due now, written once; rows that fail go back to pending.
void project_flush_due(ProjectState& state);

// Every pending row and open bucket, written with retries over the file
// layer's delays. Rows still unwritten go back to pending with `keep_on_failure`,
// else they are logged as lost and dropped.
void project_flush(ProjectState& state, bool keep_on_failure);
void project_flush_forced(ProjectState& state);

}  // namespace vorin
