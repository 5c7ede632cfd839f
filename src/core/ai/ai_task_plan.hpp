#pragma once
// A writing task turned into the model requests it needs, built from the job's
// project view before anything is sent, with the figures the estimate and the
// consent check read.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/ai/ai_project_view.hpp"
#include "core/ai/ai_prompt.hpp"
#include "core/ai/ai_send.hpp"
#include "core/ai/ai_task_records.hpp"
#include "core/ai/codex_candidates.hpp"
#include "core/ai/scene_memory_maps.hpp"

namespace vorin {

struct AiPlannedRequest {
  std::string target;  // the scene or folder id; empty for ask and codex
  AiPrompt prompt;
  std::optional<std::string> base_hash;  // of the target scene's stored body when planned
  std::optional<std::uint32_t> end;      // continuity, feedback, edit: UTF-16 end of the text sent
};

struct AiTaskPlan {
  std::vector<AiPlannedRequest> requests;
  std::vector<AiSend> sends;                 // declared order, no repeats
  std::vector<std::string> labels;           // ask: the scene behind S1, S2, ...
  std::vector<AiCodexCandidate> candidates;  // codex: the names listed
  std::uint32_t words = 0;                   // of scene text sent whole
  std::uint32_t entries = 0;                 // continuity, ask, codex: the view's entries
  std::uint32_t lore = 0;                    // of them, lore entries
  bool memory_needed = false;                // codex: no scene has a readable memory
  bool memory_fresh = false;                 // every request targets a scene with a usable memory
  bool edit_too_long = false;                // edit: more than 2000 words sent
  AiTaskKind kind = AiTaskKind::synopsis;
};

// What the runner gives the plan besides the view and the task.
struct AiPlanInputs {
  const SceneMemoryMap& usable;
  const SceneMemoryMap& all;
  const std::set<std::string, std::less<>>& dismissed;
  std::string_view model;
  std::uint32_t context_window = 0;
};

inline constexpr std::uint32_t kEditWordLimit = 2000;

// The text of a scene (or of the range of it) as sent, the hash of its stored
// body and the UTF-16 end of what is sent.
struct SceneTaskText {
  std::string text;
  std::string base_hash;
  std::uint32_t end = 0;
};

Result<SceneTaskText> scene_text_for_task(const AiProjectView& view, std::string_view id,
                                          const std::optional<AiRange>& range);

// The ids sorted by binder position (ids without one after all others, in the
// order given), repeats dropped.
std::vector<std::string> ids_in_binder_order(const AiProjectView& view, const std::vector<std::string>& ids);

// Reads only its arguments; gives the whole plan or the first error.
Result<AiTaskPlan> build_task_prompt(const AiProjectView& view, const AiTask& task, const AiPlanInputs& inputs);

}  // namespace vorin
