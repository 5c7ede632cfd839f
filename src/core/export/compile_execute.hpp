#pragma once
// The locked phase of a compile: plans the scope and copies out of the open
// project everything the book needs, so the slow work can run without the lock.

#include "base/result.hpp"
#include "core/export/compile_input.hpp"
#include "core/project/open_project.hpp"

namespace vorin {

// Takes and holds the project lock for its whole body.
Result<CompileInput> compile_execute(OpenProject& project, const CompilePreset& preset);
// The same for a caller that holds the lock.
Result<CompileInput> compile_execute_locked(ProjectState& state, const CompilePreset& preset);

}  // namespace vorin
