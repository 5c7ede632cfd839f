/*
 * Calls the features' registered functions at the turning points of a project. Each runner walks
 * one list of a shared table in registration order and hands its arguments on. The table is filled
 * on first use and is const afterwards.
 */
#include "core/project/project_hooks.hpp"

namespace vorin {

const ProjectHooks& project_hooks() {
  // Initialised once, even when threads race here. register_project_features must not call
  // project_hooks() itself, as that would re-enter the unfinished initialisation.
  static const ProjectHooks hooks = [] {
    ProjectHooks made;
    register_project_features(made);
    return made;
  }();
  return hooks;
}

std::vector<std::string> run_opening_hooks(ProjectFiles& files, std::string_view project_id,
                                           const std::vector<std::string>& paths,
                                           std::chrono::system_clock::time_point now) {
  std::vector<std::string> told;
  // Each hook gets the same `paths`, so a later one can meet a path that an earlier one has moved
  // away.
  for (auto hook : project_hooks().opening) {
    for (std::string& path : hook(files, project_id, paths, now)) told.push_back(std::move(path));
  }
  return told;
}

bool is_kept_out_of_tree(const ProjectFiles& files, std::string_view folder, std::string_view name) {
  for (auto hook : project_hooks().kept_out) {
    // The first true ends the walk, so a hook must not count on being asked about every file.
    if (hook(files, folder, name)) return true;
  }
  return false;
}

void run_opened_hooks(ProjectState& state) {
  for (auto hook : project_hooks().opened) hook(state);
}

void fill_project_info(ProjectState& state, ProjectInfo& info) {
  for (auto hook : project_hooks().info_read) hook(state, info);
}

void end_project_operation(ProjectState& state, const OperationEnd& end) {
  for (auto hook : project_hooks().operation_ended) hook(state, end);
}

void project_note_changed_doc(ProjectState& state, std::string_view id) {
  for (auto hook : project_hooks().doc_changed) hook(state, id);
}

void project_forget_changed_docs(ProjectState& state) {
  for (auto hook : project_hooks().docs_changed) hook(state);
}

void run_device_changed_hooks(ProjectState& state) {
  for (auto hook : project_hooks().device_changed) hook(state);
}

void run_closing_hooks(ProjectState& state) {
  for (auto hook : project_hooks().closing) hook(state);
}

void run_closed_hooks(HistoryContext& history) {
  for (auto hook : project_hooks().closed) hook(history);
}

}  // namespace vorin
