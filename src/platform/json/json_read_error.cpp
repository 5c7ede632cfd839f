/*
 * Renders a read error as one line, with the position when it is known.
 */
#include "platform/json/json_read_error.hpp"

namespace vorin {

std::string JsonReadError::text() const {
  if (!has_position) return message;
  return message + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

}  // namespace vorin
