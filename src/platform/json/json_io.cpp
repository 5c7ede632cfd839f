/*
 * Reads a whole text as a free JSON value through read_json_text.
 */
#include "platform/json/json_io.hpp"

namespace vorin {

Result<nlohmann::json, JsonReadError> parse_json_text(std::string_view text) {
  return read_json_text<nlohmann::json>(text);
}

}  // namespace vorin
