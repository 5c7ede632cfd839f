#pragma once
// The story memory files of a project and the freshness test that tells
// whether a stored memory still describes the scene's current text.

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/ai/scene_memory.hpp"
#include "core/files/project_fs.hpp"

namespace vorin {

enum class MemoryFreshness { fresh, changed, stale };

// root/.vorin/ai/scenes and the file of one scene in it (<id>.json).
Path scene_memory_dir(const Path& root);
Path scene_memory_path(const Path& root, std::string_view scene_id);

// BLAKE3 of title + "\n" + text, 64 lower-case hex digits.
std::string scene_content_hash(std::string_view title, std::string_view text);

MemoryFreshness memory_freshness(const SceneMemory& memory, std::string_view title, std::string_view text);
bool memory_usable(const SceneMemory& memory, std::string_view title, std::string_view text);

// The scene's memory when its file reads as a SceneMemory of version 1 for that
// very scene; none otherwise (nothing is reported). The file must be a regular
// file within the project read cap.
std::optional<SceneMemory> read_ai_memory(ProjectFs& fs, const Path& root, std::string_view scene_id);

// The scene ids that have a file in the memory folder (none when it cannot be listed).
std::set<std::string> stored_memory_ids(ProjectFs& fs, const Path& root);

// The file's bytes: pretty JSON with a final line feed.
std::string scene_memory_json(const SceneMemory& memory);

}  // namespace vorin
