#pragma once
// The locked phase of the `compile` command: the output path checked against
// the project, then the compile input collected under the project lock.

#include <filesystem>

#include "base/result.hpp"
#include "core/export/compile_input.hpp"
#include "core/project/open_project.hpp"

namespace vorin {

Result<CompileInput> compile_run(OpenProject& project, const CompilePreset& preset,
                                 const std::filesystem::path& output);

}  // namespace vorin
