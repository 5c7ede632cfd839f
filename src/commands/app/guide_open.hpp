#pragma once
// Opening the built-in guide into the open-project slot: built or brought up to date on the
// blocking pool, then opened as every project is.

#include "commands/framework/app_state.hpp"
#include "core/guide/guide_project.hpp"
#include "core/project/project_snapshot.hpp"

namespace vorin {

// A job that did not run to its end answers io "the guide didn't open: {}".
IpcResult<ProjectSnapshot> open_guide_project(AppState& app, const Path& project_data, GuideLanguage language);

}  // namespace vorin
