#pragma once
// The collections' part in the open project's watch: "collections.yaml" is no
// part of the binder tree, and a change to it from outside sends the
// collections as they now stand.

#include "core/project/project_hooks.hpp"

namespace vorin {

void register_collection_hooks(ProjectHooks& hooks);

}  // namespace vorin
