/*
 * Decides from the stored reopen mark what start-up does with the last project, and finds a title
 * for its folder. Neither function touches the disk: the folder probe comes in as an argument and
 * the next mark goes back in the result.
 */
#include "commands/app/startup_project.hpp"

namespace vorin {

StartupDecision decide_startup(const Reopen& mark, bool last_folder_exists) {
  // Tested before `last`, so a mark with both fields set counts as a crash. The empty new mark
  // keeps the next start from trying the same project again.
  if (mark.trying) return {StartupOutcome::crashed, *mark.trying, Reopen{}};
  if (!mark.last) return {std::nullopt, {}, Reopen{}};
  // The path is also set as the one being tried; a start that still finds it there takes the
  // crashed branch above.
  if (last_folder_exists) return {StartupOutcome::open, *mark.last, Reopen{mark.last, mark.last}};
  return {StartupOutcome::missing, *mark.last, Reopen{}};
}

std::string startup_title(const std::vector<RecentProject>& recent, const std::string& path) {
  for (const auto& project : recent)
    if (project.path == path) return project.title;
  // For example, "/books/novel/" loses its final slash and gives "novel", while "/" shrinks to
  // nothing and is returned whole.
  std::string_view rest = path;
  while (!rest.empty() && (rest.back() == '/' || rest.back() == '\\')) rest.remove_suffix(1);
  const auto cut = rest.find_last_of("/\\");
  const std::string_view last = cut == std::string_view::npos ? rest : rest.substr(cut + 1);
  return last.empty() ? path : std::string(last);
}

}  // namespace vorin
