#pragma once
// How paths, ids and errors of a project appear in log lines: as they are, or
// masked when the project asks for redacted logs.

#include <string>
#include <string_view>

#include "base/app_error.hpp"
#include "core/files/project_files.hpp"

namespace vorin {

// The short kind text when redacting, else the display text.
std::string app_error_text(const AppError& error, bool redact_logs);
std::string app_error_text(const ProjectFiles& files, const AppError& error);
// "…" when redacting, else the id.
std::string id_text(const ProjectFiles& files, std::string_view id);
// The path, or its masked form when redacting.
std::string project_files_name_key(const ProjectFiles& files, std::string_view rel);

// A `format` error naming the file's absolute path: "cannot parse {}: {}".
AppError project_error_with_path(const ProjectFiles& files, std::string_view rel, std::string message);

}  // namespace vorin
