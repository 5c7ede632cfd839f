#pragma once
// A record in its declared JSON form, as a JSON value for a tool's answer.

#include <nlohmann/json.hpp>

#include "platform/json/json_io.hpp"

namespace vorin::mcp {

template <class T>
nlohmann::json record_json(const T& record) {
  auto value = parse_json_text(to_json_string(record));
  return value ? std::move(value).value() : nlohmann::json();
}

}  // namespace vorin::mcp
