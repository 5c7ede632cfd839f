#pragma once
// The story dates' part in the open project: a metadata patch that sets a
// document's sort key or date text gains the story-date fields that follow
// from it, in the project's primary calendar.

#include "core/project/project_hooks.hpp"

namespace vorin {

void register_calendar_hooks(ProjectHooks& hooks);

}  // namespace vorin
