#pragma once
// An optional text as a JSON value: the text, or null.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace vorin::mcp {

inline nlohmann::json text_or_null(const std::optional<std::string>& text) {
  return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

}  // namespace vorin::mcp
