#pragma once
// After an operation that changed the project's files outside the usual
// operation frame (a delete from the trash, a restore of a version, a
// replace across documents): the whole codex index brought up to date and its
// events sent, the project lock held only for the refresh.

#include "core/project/open_project.hpp"

namespace vorin {

void refresh_codex_after_edit(OpenProject& project);

}  // namespace vorin
