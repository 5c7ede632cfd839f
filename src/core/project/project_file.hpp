#pragma once
// The project file as the store reads and saves it.

#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/project/project_config.hpp"

namespace vorin {

inline constexpr std::string_view kProjectFileName = "vorin.yaml";
// The program's working folder in a project.
inline constexpr std::string_view kProjectWorkFolder = ".vorin";

// Reads "vorin.yaml" leniently; a YAML error, a wrong declared value or an id
// that is missing or blank is a `format` error naming root + "/vorin.yaml".
Result<ProjectConfig> read_project_file(std::string_view project_root, std::string_view text);

// The text to save after an in-place edit: the edited text when it reads back
// as exactly `expected`, else the whole file written from `expected`, with
// `fallback_message` logged ("vorin.yaml: ... rewriting the file").
std::string project_file_text_to_save(const std::optional<std::string>& edited,
                                      const ProjectConfig& expected,
                                      std::string_view fallback_message);

}  // namespace vorin
