/*
 * Checks the output path before collecting anything: a refused path returns its error through TRY,
 * so compile_execute runs only once the check has passed.
 */
#include "core/export/compile_run.hpp"

#include "core/export/compile_execute.hpp"
#include "core/export/compile_path_check.hpp"

namespace vorin {

Result<CompileInput> compile_run(OpenProject& project, const CompilePreset& preset,
                                 const std::filesystem::path& output) {
  const std::filesystem::path root = project_root(project);
  TRY(compile_path_check(root, output));
  return compile_execute(project, preset);
}

}  // namespace vorin
