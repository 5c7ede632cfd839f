#pragma once
// The codex suggestions of the open project: the proposals of new entries
// made from the names its scenes' memories keep finding, and dismissing
// names so that they are not proposed again. Nothing is sent to a provider.

#include <string>
#include <vector>

#include "base/result.hpp"
#include "core/ai/codex_candidates.hpp"
#include "core/project/open_project.hpp"

namespace vorin {

// From the memories still describing their scenes, without dismissed names.
Result<std::vector<AiCodexCandidate>> ai_codex_candidates(OpenProject& project);

// Adds the names to the project's dismissed list.
Status ai_codex_dismiss(OpenProject& project, const std::vector<std::string>& names);

}  // namespace vorin
