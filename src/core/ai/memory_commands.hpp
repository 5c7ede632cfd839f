#pragma once
// The story memory as the open project's commands read and clear it: each takes the
// assistant's view of the project as it stands.

#include <optional>
#include <string>

#include "base/result.hpp"
#include "core/ai/memory_status.hpp"
#include "core/ai/scene_memory.hpp"

namespace vorin {

class OpenProject;

Result<AiMemoryStatus> ai_memory_status_now(OpenProject& project);

// The scene's memory, or none (an id that could name another path is never looked up).
std::optional<SceneMemory> ai_memory_read(OpenProject& project, const std::string& id);

// Every assistant file of the project but the dismissed names goes; answers the fresh status.
Result<AiMemoryStatus> clear_ai_memory(OpenProject& project);

}  // namespace vorin
