#pragma once
// The names operations: the summary of the program's names data and names drawn from it
// (seeded by the clock when the filter has no seed), and the shortlist of the open project
// (reading it, replacing it, putting a name on or off it), each under the project lock.

#include <vector>

#include "base/result.hpp"
#include "core/names/generated_name.hpp"
#include "core/names/names_records.hpp"
#include "core/project/open_project.hpp"

namespace vorin {

NamesInfo names_info();
Result<std::vector<GeneratedName>> names_generate(const NameFilter& filter);

Result<std::vector<GeneratedName>> names_shortlist(OpenProject& project);
Result<std::vector<GeneratedName>> names_shortlist_set(OpenProject& project, const std::vector<GeneratedName>& names);
Result<std::vector<GeneratedName>> names_shortlist_toggle(OpenProject& project, const GeneratedName& name, bool on);

}  // namespace vorin
