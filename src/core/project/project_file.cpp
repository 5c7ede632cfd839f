/*
 * Puts the file's path on read errors, and lets an edited text be saved only once it has been read
 * back and compared.
 */
#include "core/project/project_file.hpp"

#include "base/log_line.hpp"
#include "core/project/project_config_yaml.hpp"
#include "core/yaml_edit/yaml_lines.hpp"

namespace vorin {

Result<ProjectConfig> read_project_file(std::string_view project_root, std::string_view text) {
  std::string path(project_root);
  if (!path.empty() && path.back() != '/') path += '/';
  path += kProjectFileName;
  auto config = read_project_config_yaml(text);
  if (!config.ok()) return AppError::format(path, config.error().text());
  // The YAML reader accepts an id of blanks only, so it is refused here.
  if (trim_white(config.value().id).empty()) return AppError::format(path, "missing `id`");
  return std::move(config).value();
}

std::string project_file_text_to_save(const std::optional<std::string>& edited,
                                      const ProjectConfig& expected,
                                      std::string_view fallback_message) {
  if (edited) {
    auto back = read_project_config_yaml(*edited);
    // The comparison covers the whole config, so an edit that also disturbed another key falls
    // through to the full rewrite.
    if (back.ok() && back.value() == expected) return *edited;
  }
  log_line(fallback_message);
  return write_project_config_yaml(expected);
}

}  // namespace vorin
