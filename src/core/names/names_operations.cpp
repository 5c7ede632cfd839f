/*
 * Supplies the arguments the inner functions need: the names data and the current time for a draw,
 * and the locked project state for a shortlist call.
 */
#include "core/names/names_operations.hpp"

#include "core/names/names_data.hpp"
#include "core/names/names_generate.hpp"
#include "core/names/names_shortlist.hpp"
#include "platform/time/now_nanos.hpp"

namespace vorin {

NamesInfo names_info() { return names_info_with(names_data()); }

Result<std::vector<GeneratedName>> names_generate(const NameFilter& filter) {
  return names_generate_with(names_data(), filter, now_nanos());
}

// The temporary that `project_lock` returns lives to the end of the return statement, so the read,
// like the edits in the two calls below, finishes before it is destroyed.
Result<std::vector<GeneratedName>> names_shortlist(OpenProject& project) {
  return names_shortlist_locked(*project_lock(project));
}

Result<std::vector<GeneratedName>> names_shortlist_set(OpenProject& project, const std::vector<GeneratedName>& names) {
  return names_shortlist_set_locked(*project_lock(project), names);
}

Result<std::vector<GeneratedName>> names_shortlist_toggle(OpenProject& project, const GeneratedName& name, bool on) {
  return names_shortlist_toggle_locked(*project_lock(project), name, on);
}

}  // namespace vorin
