#pragma once
// The error of a JSON read: one message, with the position where reading
// stopped when the JSON came from text.

#include <cstddef>
#include <string>

namespace vorin {

struct JsonReadError {
  std::string message;       // "missing field `title`", "trailing characters", ...
  bool has_position = false;  // true for every error of a text read
  std::size_t line = 0;       // 1-based
  std::size_t column = 0;     // bytes from the start of the line, up to and including the byte

  // "{message} at line {line} column {column}" for text reads, else the message.
  std::string text() const;

  bool operator==(const JsonReadError&) const = default;
};

}  // namespace vorin
