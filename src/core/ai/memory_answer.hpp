#pragma once
// Reading a model's answer about one scene into the scene's memory, and the removal
// of memory files whose scenes are gone.

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/ai/ai_model_ref.hpp"
#include "core/ai/ai_project_view.hpp"
#include "core/ai/name_index.hpp"
#include "core/ai/scene_memory.hpp"
#include "core/files/project_fs.hpp"

namespace vorin {

// None when the answer holds no JSON object from its first "{" to its last "}", or the
// object has no summary.
std::optional<SceneMemory> parse_memory_answer(std::string_view answer, const AiViewScene& scene,
                                               const AiModelRef& model, std::string built, const AiTokens& tokens,
                                               const NameIndex& names);

// The summary as kept: trimmed; past 1,000 characters cut there, or back to the last white
// space when that drops at most 200 characters.
std::string cut_memory_summary(std::string_view summary);

// Removes memory files of scenes in neither id set that were last changed over 599 seconds
// before `now`; links, folders and names that are not safe ids are left alone. Logged, never fails.
void remove_orphan_memories(ProjectFs& fs, const Path& root, const std::set<std::string>& view_ids,
                            const std::set<std::string>& live_ids, std::chrono::system_clock::time_point now);

}  // namespace vorin
