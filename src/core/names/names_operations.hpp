#pragma once
// The shortlist of the open project: reading it, replacing it, and putting a name on or off it,
// each under the project lock.

#include <vector>

#include "base/result.hpp"
#include "core/names/generated_name.hpp"
#include "core/project/open_project.hpp"

namespace vorin {

Result<std::vector<GeneratedName>> names_shortlist(OpenProject& project);
Result<std::vector<GeneratedName>> names_shortlist_set(OpenProject& project, const std::vector<GeneratedName>& names);
Result<std::vector<GeneratedName>> names_shortlist_toggle(OpenProject& project, const GeneratedName& name, bool on);

}  // namespace vorin
