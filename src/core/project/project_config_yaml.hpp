#pragma once
// The YAML form of the project file: strict for its declared keys, lenient
// (logged and skipped) for `labels`, `statuses` and `fields`.

#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/project/project_config.hpp"
#include "platform/yaml/yaml_error.hpp"

namespace vorin {

Result<ProjectConfig, YamlError> read_project_config_yaml(std::string_view text);

// The whole file: format, id, title, lang, targets, labels, statuses, the kept
// keys in key order, then fields when present.
std::string write_project_config_yaml(const ProjectConfig& config);

// "targets: {project: ..., session: ..., unit: ...}" without a line end.
std::string render_targets_line(const Targets& targets);

// A field definition as one flow mapping: type, name, options, then the other
// keys in key order (an empty mapping for a definition that is not a map);
// `padded` puts a space inside the braces of a non-empty mapping.
std::string render_field_def_flow(const PlainValue& definition, bool padded);

}  // namespace vorin
