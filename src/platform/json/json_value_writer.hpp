#pragma once
// Writing an in-memory JSON value (nlohmann::json) by our own rules: object
// keys in ascending byte order, the float form and escaping of JsonWriter.
// Unlike nlohmann's dump() this never throws (bad UTF-8 becomes U+FFFD).

#include <string>

#include <nlohmann/json.hpp>

#include "platform/json/json_layout.hpp"
#include "platform/json/json_writer.hpp"

namespace vorin {

void write_json_value(JsonWriter& writer, const nlohmann::json& value);
std::string json_value_text(const nlohmann::json& value, JsonLayout layout = JsonLayout::compact);

}  // namespace vorin
