/*
 * Writes the guide project on the blocking pool, waits for it, and passes the result to the same
 * finishing step as other opens, so the slot stays untouched when the writing fails.
 */
#include "commands/app/guide_open.hpp"

#include <memory>

#include "commands/app/project_open.hpp"
#include "commands/framework/runtime.hpp"
#include "core/files/disk_fs.hpp"

namespace vorin {

IpcResult<ProjectSnapshot> open_guide_project(AppState& app, const Path& project_data, GuideLanguage language) {
  auto opened = reword_unfinished(
      run_blocking(app.runtime(),
                   [project_data, language]() -> Result<std::shared_ptr<OpenProject>> {
                     // `TRY` hands a failed write out of the job as its result, and a failure then
                     // returns before `finish_project_open`.
                     return std::shared_ptr<OpenProject>(
                         TRY(write_guide_project(std::make_shared<DiskFs>(), project_data, language)));
                   }),
      "the guide didn't open: ");
  if (!opened.ok()) return std::move(opened).error();
  return finish_project_open(app, std::move(opened).value());
}

}  // namespace vorin
