#pragma once
// The stored memories of a view's scenes, read once per job.

#include <functional>
#include <map>
#include <string>

#include "core/ai/ai_project_view.hpp"
#include "core/ai/scene_memory.hpp"
#include "core/files/project_fs.hpp"

namespace vorin {

using SceneMemoryMap = std::map<std::string, SceneMemory, std::less<>>;

struct SceneMemoryMaps {
  SceneMemoryMap usable;  // still describing the scene's current title and text
  SceneMemoryMap all;     // every memory that reads
};

SceneMemoryMaps scene_memory_maps(const Path& root, ProjectFs& fs, const AiProjectView& view);

}  // namespace vorin
