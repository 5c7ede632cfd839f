#include "platform/yaml/yaml_error.hpp"

namespace vorin {

std::string YamlError::text() const {
  return message + " at line " + std::to_string(line + 1) + " column " + std::to_string(column + 1);
}

AppError yaml_format_error(std::string path, const YamlError& error) {
  return AppError::format(std::move(path), error.text());
}

}  // namespace vorin
