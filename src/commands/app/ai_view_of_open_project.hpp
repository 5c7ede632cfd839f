#pragma once
// The assistant's read-only view of the open project and its root folder,
// taken with the open-project slot held only while the view is built, so that
// a long exchange with a provider afterwards holds no project lock.

#include <filesystem>

#include "base/result.hpp"
#include "commands/framework/app_state.hpp"
#include "core/ai/ai_project_view.hpp"

namespace vorin {

struct AiViewOfProject {
  AiProjectView view;
  std::filesystem::path root;
};

// no_project when none is open.
Result<AiViewOfProject> ai_view_of_open_project(AppState& state);

}  // namespace vorin
