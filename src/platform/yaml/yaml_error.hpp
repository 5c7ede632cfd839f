#pragma once
// The error of reading YAML: the reader's message and where it happened.

#include <string>

#include "base/app_error.hpp"

namespace vorin {

struct YamlError {
  std::string message;
  int line = 0;    // zero-based, as the reader reports it
  int column = 0;  // zero-based

  // "{message} at line {line} column {column}", counted from 1.
  std::string text() const;
  bool operator==(const YamlError&) const = default;
};

// The format error of a file whose YAML does not read (path as the caller names it).
AppError yaml_format_error(std::string path, const YamlError& error);

}  // namespace vorin
