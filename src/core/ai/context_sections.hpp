#pragma once
// The book as the context of a prompt, within a token budget: the whole book
// when it fits; otherwise the header, a line per codex entry, a line per
// remembered scene and as many whole scenes as fit, the most relevant to the
// question first. Scenes are labelled S1, S2, ... so that answers can cite them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/ai/ai_project_view.hpp"
#include "core/ai/scene_memory_maps.hpp"

namespace vorin {

struct ContextSections {
  std::string text;
  std::vector<std::string> full_ids;  // scenes whose whole text is in `text`
  std::vector<std::string> labels;    // the scene labelled S<n> is labels[n - 1]
  std::uint32_t tokens = 0;           // the estimate of `text`
  bool whole = false;                 // the whole book was sent
  bool operator==(const ContextSections&) const = default;
};

// Token counts of pieces kept against a limit.
struct TokenBudget {
  std::uint32_t used = 0;
  std::uint32_t limit = 0;
};

// Counts the piece's estimate when `used` plus it is at most the limit; true then.
bool budget_try_consume(TokenBudget& budget, std::string_view piece);

// The header, every entry's block and every scene's block labelled by position.
std::string build_whole_context(const AiProjectView& view);

ContextSections build_context_sections(const AiProjectView& view, const SceneMemoryMap& memories,
                                       std::uint32_t budget, std::string_view question);

}  // namespace vorin
