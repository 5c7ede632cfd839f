/*
 * Chooses between the full and the masked form of errors, ids and paths by one flag,
 * `redact_logs`.
 */
#include "core/project/project_log_text.hpp"

namespace vorin {

std::string app_error_text(const AppError& error, bool redact_logs) {
  return redact_logs ? error.short_text() : error.display();
}

std::string app_error_text(const ProjectFiles& files, const AppError& error) {
  return app_error_text(error, files.redact_logs);
}

std::string id_text(const ProjectFiles& files, std::string_view id) {
  return files.redact_logs ? std::string("\u2026") : std::string(id);
}

std::string project_files_name_key(const ProjectFiles& files, std::string_view rel) {
  return files.redact_logs ? redacted_path_text(rel) : std::string(rel);
}

// Puts the path in whole, whatever the flag says. Masking happens when the error becomes text, so
// log it through app_error_text.
AppError project_error_with_path(const ProjectFiles& files, std::string_view rel, std::string message) {
  return AppError::format(project_files_abs_path(files, rel).string(), std::move(message));
}

}  // namespace vorin
