/*
 * Runs a compile in two steps, a quick one that checks the path and gathers the input, and a long
 * one handed to the runner. A failure in the first returns before a job number is taken.
 */
#include "core/export/compile.hpp"

#include <atomic>
#include <cstdint>

#include "core/export/compile_execute.hpp"
#include "core/export/compile_path_check.hpp"
#include "core/files/disk_fs.hpp"

namespace vorin {
namespace {

// The job numbers of this program run; the first compile is job 1.
std::atomic<std::uint32_t> g_compile_jobs{0};

// The locked phase.
Result<CompileInput> compile_input_for(OpenProject& project, const CompilePreset& preset,
                                       const std::filesystem::path& output) {
  const std::filesystem::path root = project_root(project);
  TRY(compile_path_check(root, output));
  return compile_execute(project, preset);
}

}  // namespace

Result<CompileResult> compile(std::shared_ptr<OpenProject> project, const CompilePreset& preset,
                              const std::string& path, const CompileRunner& runner) {
  const std::filesystem::path output(path);
  auto input = compile_input_for(*project, preset, output);
  if (!input.ok()) return std::move(input).error();
  // From here the long phase works from the collected input alone, so this call no longer keeps
  // the project open.
  project.reset();

  const std::uint32_t job = g_compile_jobs.fetch_add(1) + 1;
  // The phase captures locals by reference, which holds because run_long waits for the outcome.
  return runner.run_long([&]() -> Result<CompileResult> {
    return compile_output_write(input.value(), preset, output, *make_disk_fs(), job, runner.report,
                                runner.pdf_writer ? runner.pdf_writer() : PdfWriter{});
  });
}

}  // namespace vorin
