/*
 * Sorts the stored memories of a view's scenes into current ones and all readable ones.
 */
#include "core/ai/scene_memory_maps.hpp"

#include "core/ai/scene_memory_file.hpp"

namespace vorin {

SceneMemoryMaps scene_memory_maps(const Path& root, ProjectFs& fs, const AiProjectView& view) {
  SceneMemoryMaps maps;
  for (const auto& scene : view.scenes) {
    auto memory = read_ai_memory(fs, root, scene.id);
    if (!memory) continue;
    // Copied here first, because the next statement moves the memory away.
    if (memory_usable(*memory, scene.title, scene.text)) maps.usable.emplace(scene.id, *memory);
    maps.all.emplace(scene.id, std::move(*memory));
  }
  return maps;
}

}  // namespace vorin
