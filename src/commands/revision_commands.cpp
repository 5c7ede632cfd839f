// The revision-round commands: start a round, read the rounds, the marks of
// the editor's text, a document against a round, and ending revising. Every
// body runs on the blocking pool.

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/revisions/revision_operations.hpp"

namespace vorin {
namespace {

template <class Op>
auto on_open_project(AppState& app, Op&& op) -> IpcResult<result_value_t<std::invoke_result_t<Op&, OpenProject&>>> {
  auto project = app.shared_open_project();
  if (!project.ok()) return std::move(project).error();
  return to_ipc_result(op(*project.value()));
}

IpcResult<RevisionStatus> run_revision_start(AppState& app) {
  return on_open_project(app, [](OpenProject& project) { return revision_start(project); });
}

IpcResult<RevisionStatus> run_revision_status(AppState& app) {
  return on_open_project(app, [](OpenProject& project) { return revision_status(project); });
}

IpcResult<RevisionMarks> run_revision_marks(AppState& app, const std::string& id, const std::string& body) {
  return on_open_project(app, [&](OpenProject& project) { return revision_marks(project, id, body); });
}

IpcResult<Diff> run_revision_compare(AppState& app, const std::string& id, std::uint32_t round,
                                     DiffGranularity granularity) {
  return on_open_project(app, [&](OpenProject& project) { return revision_compare(project, id, round, granularity); });
}

IpcResult<RevisionEnded> run_revision_end(AppState& app) {
  return on_open_project(app, [](OpenProject& project) { return revision_end(project); });
}

const CommandDef kRevisionCommands[] = {
    {"revision_start", blocking_command(run_revision_start)},
    {"revision_status", blocking_command(run_revision_status)},
    {"revision_marks", blocking_command(run_revision_marks, arg<std::string>("id"), arg<std::string>("body", kArgBodyLimit))},
    {"revision_compare", blocking_command(run_revision_compare, arg<std::string>("id"), arg<std::uint32_t>("round"),
                                          arg<DiffGranularity>("granularity"))},
    {"revision_end", blocking_command(run_revision_end)},
};

}  // namespace

void add_revision_commands(CommandTable& table) { table.add(kRevisionCommands); }

}  // namespace vorin
