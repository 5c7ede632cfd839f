// The export commands: the project's compile settings and saving them, compiling the book to a
// file and showing that file in the desktop's file manager.

#include <atomic>
#include <cstdint>
#include <string>

#include "commands/framework/app_events.hpp"
#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "commands/framework/long_job_count.hpp"
#include "core/export/compile_config.hpp"
#include "core/export/compile_config_save.hpp"
#include "core/export/compile_output_write.hpp"
#include "core/export/compile_path_check.hpp"
#include "core/pdf/pdf_write.hpp"
#include "core/export/compile_run.hpp"
#include "core/files/disk_fs.hpp"

namespace vorin {
namespace {

// The job numbers of this program run; the first compile is job 1.
std::atomic<std::uint32_t> g_compile_jobs{0};

Result<CompileConfig> run_compile_config(OpenProject& project) {
  ProjectGuard guard = project_lock(project);
  return compile_config_of(guard->config);
}

IpcError compile_failed(std::string_view why) { return to_ipc_error(AppError::retry("compile failed: " + std::string(why))); }

// The PDF writer over the program's one font store, which the first compile of
// any format makes.
PdfWriter program_pdf_writer() {
  Result<const FontStore*> store = shared_font_store();
  return [store](const Book& book, const CompilePreset& preset) -> Result<WriterOutput> {
    if (!store.ok()) return store.error();
    PdfOutput pdf = TRY(pdf_write(book, preset, *store.value()));
    WriterOutput out;
    out.main = std::move(pdf.bytes);
    out.pages = pdf.pages;
    for (std::string& font : pdf.missing_fonts) out.warnings.emplace_back(WarningFontMissing{std::move(font)});
    for (std::string& script : pdf.missing_scripts)
      out.warnings.emplace_back(WarningScriptMissing{std::move(script)});
    return out;
  };
}

IpcResult<CompileResult> run_compile(AppState& app, CompilePreset preset, std::string path) {
  auto project = app.shared_open_project();
  if (!project.ok()) return std::move(project).error();
  const std::filesystem::path output(path);
  auto input = compile_run(*project.value(), preset, output);
  if (!input.ok()) return to_ipc_error(input.error());
  project.value().reset();

  const std::uint32_t job = g_compile_jobs.fetch_add(1) + 1;
  LongJobTicket ticket;
  const ProgressForwarder report = compile_progress_forwarder(app.send_event());
  auto written = run_blocking(app.runtime(), [&]() -> Result<CompileResult> {
    try {
      return compile_output_write(input.value(), preset, output, *make_disk_fs(), job, report, program_pdf_writer());
    } catch (...) {
      return AppError::retry("compile failed: " + failed_job_text(std::current_exception()));
    }
  });
  if (!written.ok() && written.error() == unfinished_command_error(kCancelledJobText))
    return compile_failed(kCancelledJobText);
  if (written.ok()) app.compiled_files().note(output);
  return written;
}

// Shows the folder of a file a compile of this run wrote, while it is a regular file.
IpcResult<void> run_compile_reveal(AppState& app, const std::string& path) {
  if (!app.compiled_files().has(path))
    return to_ipc_error(AppError::invalid("only a compiled file can be shown, not " + path));
  const std::filesystem::path file = path_components(path);
  auto found = make_disk_fs()->stat(file);
  if (!found.ok() || !found.value() || !found.value()->is_file) return to_ipc_error(AppError::not_found(path));
  return to_ipc_result(app.open_in_desktop(file, true));
}

const CommandDef kCompileCommands[] = {
    {"compile_config", project_command(run_compile_config)},
    {"compile_config_set", project_command(compile_config_set_run, arg<CompileConfig>("config"))},
    {"compile", command(run_compile, arg<CompilePreset>("preset"), arg<std::string>("path"))},
    {"compile_reveal", blocking_command(run_compile_reveal, arg<std::string>("path"))},
};

}  // namespace

void add_compile_commands(CommandTable& table) { table.add(kCompileCommands); }

}  // namespace vorin
