#pragma once
// The research folder's part in the open project's watch: a change below
// "research" from outside sends the research listing as it now stands.

#include "core/project/project_hooks.hpp"

namespace vorin {

void register_research_hooks(ProjectHooks& hooks);

}  // namespace vorin
