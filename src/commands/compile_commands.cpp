// The export commands: the project's compile settings and saving them, compiling the book to a
// file and showing that file in the desktop's file manager.

#include <cstdint>
#include <string>

#include "commands/framework/app_events.hpp"
#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "commands/framework/long_job_count.hpp"
#include "core/export/compile_config.hpp"
#include "core/export/compile_config_save.hpp"
#include "core/export/compile.hpp"
#include "core/export/compile_path_check.hpp"
#include "core/pdf/pdf_write.hpp"
#include "core/files/disk_fs.hpp"

namespace vorin {
namespace {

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

// The long phase on the blocking pool, counted as a long job; a phase that throws or is
// dropped unrun answers that the compile failed.
CompileRunner program_compile_runner(AppState& app) {
  CompileRunner runner;
  runner.run_long = [&app](const std::function<Result<CompileResult>()>& phase) -> Result<CompileResult> {
    LongJobTicket ticket;
    std::optional<Result<CompileResult>> out;
    const bool ran = run_blocking(app.runtime(), [&]() -> Status {
      try {
        out = phase();
      } catch (...) {
        out = AppError::retry("compile failed: " + failed_job_text(std::current_exception()));
      }
      return {};
    }).ok();
    if (!ran || !out) return AppError::retry("compile failed: " + std::string(kCancelledJobText));
    return std::move(*out);
  };
  runner.report = compile_progress_forwarder(app.send_event());
  runner.pdf_writer = program_pdf_writer;
  return runner;
}

IpcResult<CompileResult> run_compile(AppState& app, CompilePreset preset, std::string path) {
  auto project = app.shared_open_project();
  if (!project.ok()) return std::move(project).error();
  auto written = compile(std::move(project).value(), preset, path, program_compile_runner(app));
  if (written.ok()) app.compiled_files().note(std::filesystem::path(path));
  return to_ipc_result(std::move(written));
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
    {"compile_config", project_command(compile_config)},
    {"compile_config_set", project_command(compile_config_set, arg<CompileConfig>("config"))},
    {"compile", command(run_compile, arg<CompilePreset>("preset"), arg<std::string>("path"))},
    {"compile_reveal", blocking_command(run_compile_reveal, arg<std::string>("path"))},
};

}  // namespace

void add_compile_commands(CommandTable& table) { table.add(kCompileCommands); }

}  // namespace vorin
