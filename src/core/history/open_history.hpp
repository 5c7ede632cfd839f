#pragma once
// Setting up the history of a project that has just opened: the repository is
// found, moved or made, the checkpoint clock starts (pending when the work
// tree holds changes no version has), and the history job starts. A failure
// leaves the project working without a history.

#include <memory>

#include "core/history/checkpoint_timing.hpp"
#include "core/project/history_context.hpp"
#include "core/history/history_records.hpp"
#include "core/history/project_history.hpp"

namespace vorin {

inline constexpr std::string_view kHistoryOff = "app data folder unknown: history is off for this project";

void open_history(const std::shared_ptr<HistoryContext>& context, const CheckpointTimerConfig& options);

}  // namespace vorin
