#pragma once
// The fixed texts and sizes of each writing task: its system text, the answer
// size an estimate expects, the output cap and the reasoning level it asks for.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/ai/ai_prompt.hpp"
#include "core/ai/ai_task_records.hpp"

namespace vorin {

struct AiOutputSizes {
  std::uint32_t expected = 0;    // tokens an answer is expected to take, for estimates
  std::uint32_t max_tokens = 0;  // the cap a request carries
};

std::string_view task_system_text(AiTaskKind kind);
AiOutputSizes task_output_sizes(AiTaskKind kind);

// The kind's system text and output cap; reasoning level 1 (low) for
// continuity, feedback, edit and ask, 0 for synopsis and codex.
AiPrompt make_prompt(AiTaskKind kind, std::string_view model, std::optional<std::string> context, std::string task);

}  // namespace vorin
