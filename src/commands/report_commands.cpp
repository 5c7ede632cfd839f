// The bug report's commands: what a report says about the installation, and sending one.
// Nothing is sent but by report_send.

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/app/app_identity.hpp"
#include "core/app/data_folders.hpp"
#include "core/reports/bug_report.hpp"
#include "core/reports/report_details.hpp"
#include "core/reports/report_sending.hpp"

namespace vorin {
namespace {

ReportDetails run_report_details(AppState& app) { return gather_report_details(app_data_root_info(app.env()), kAppVersion); }

Result<ReportResult> run_report_send(AppState& app, ReportDraft draft) {
  const ReportDetails details = gather_report_details(app_data_root_info(app.env()), kAppVersion);
  const nlohmann::json body = TRY(build_bug_report(draft, details));
  return send_bug_report(report_endpoint(app.env()), body);
}

const CommandDef kReportCommands[] = {
    {"report_details", blocking_command(run_report_details)},
    {"report_send", blocking_command(run_report_send, arg<ReportDraft>("report", kArgBodyLimit))},
};

}  // namespace

void add_report_commands(CommandTable& table) { table.add(kReportCommands); }

}  // namespace vorin
