#pragma once
// The AI service of the running application: built on the first AI command
// that needs it (its folder, its credential store for the profile, the disk
// file layer and the URL opener) and shared by every later one.

#include <memory>
#include <string>

#include "base/result.hpp"
#include "commands/framework/app_state.hpp"
#include "core/ai/ai_service.hpp"

namespace vorin {

// io "no app data folder: {reason}" at "app data" when the data folder is
// unknown; the next command then tries again.
Result<std::shared_ptr<AiService>> ai_service_handle(AppState& state);

// The open project's id (its project file's `id`); no_project when none is open.
Result<std::string> open_project_id(AppState& state);

}  // namespace vorin
