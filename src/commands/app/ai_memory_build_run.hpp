#pragma once
// The memory build command's body: the open project's view taken with the
// slot held only while it is read, then the service's build, counted as a
// long job, its progress sent to the front end.

#include <cstdint>

#include "base/result.hpp"
#include "commands/framework/app_state.hpp"
#include "core/ai/memory_build.hpp"

namespace vorin {

Result<AiMemoryBuilt> run_memory_build(AppState& state, const AiModelRef& model, AiMemoryScope scope,
                                       std::uint32_t job);

}  // namespace vorin
