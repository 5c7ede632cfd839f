#pragma once
// The `compile` operation: the output path checked against the project and the compile input
// collected under the project lock; then, with the project's handle dropped, the book built
// and written as a numbered job (the first compile of a program run is job 1), in the long
// phase the program runs where its long work runs.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "base/result.hpp"
#include "core/export/compile_input.hpp"
#include "core/export/compile_output_write.hpp"
#include "core/export/export_dispatch.hpp"
#include "core/project/open_project.hpp"

namespace vorin {

// What a compile gets of the program around it.
struct CompileRunner {
  // Runs the long phase where the program runs long work and waits for its outcome.
  std::function<Result<CompileResult>(const std::function<Result<CompileResult>()>& phase)> run_long;
  // Sends the long phase's progress.
  CompileProgressReporter report;
  // Makes the PDF writer, in the long phase; none: the formats without PDF alone.
  std::function<PdfWriter()> pdf_writer;
};

Result<CompileResult> compile(std::shared_ptr<OpenProject> project, const CompilePreset& preset,
                              const std::string& path, const CompileRunner& runner);

}  // namespace vorin
