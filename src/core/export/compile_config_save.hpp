#pragma once
// Saving the export settings into the project file: the `compile:` block and
// the `author` line edited in place where the lines allow it (every other line
// kept byte for byte), the whole file rewritten otherwise.

#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/export/compile_records.hpp"
#include "core/project/open_project.hpp"
#include "core/values/plain_value.hpp"
#include "core/project/project_config.hpp"

namespace vorin {

inline constexpr std::string_view kCompileFallbackMessage =
    "vorin.yaml: compile lines not editable in place, rewriting the file";

// The project's export settings, read under the project lock.
CompileConfig compile_config(OpenProject& project);

// Checks and saves the settings under the project lock, and answers them as a
// later read of the file gives them.
Result<CompileConfig> compile_config_set(OpenProject& project, const CompileConfig& config);

// `indent` + format word + ": " + the preset as one flow mapping, keeping the keys
// of `old` (the preset's old value) that are not a preset's own.
std::string compile_preset_line(std::string_view indent, const CompilePreset& preset, const PlainValue& old);

// The text with the block and the author line edited; none when it cannot be
// done line by line. `record` was read from `text`; `config` is checked.
std::optional<std::string> compile_block_edit(std::string_view text, const ProjectConfig& record,
                                              const CompileConfig& config);

// The whole project file written anew with the settings.
std::string compile_config_rewrite(const ProjectConfig& record, const CompileConfig& config);

}  // namespace vorin
