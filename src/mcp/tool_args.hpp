#pragma once
// Reading a tool call's arguments: only JSON strings count as present.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "base/result.hpp"

namespace vorin::mcp {

// A tool's failure: the plain text the client sees with isError true.
struct ToolError {
  std::string text;
};

template <class T>
using ToolResult = Result<T, ToolError>;

// The argument's text when the key holds a JSON string (an empty string is present).
std::optional<std::string> tool_arg_str(const nlohmann::json& arguments, const std::string& key);

// As tool_arg_str, or the error "`key` is required".
ToolResult<std::string> required_tool_arg(const nlohmann::json& arguments, const std::string& key);

}  // namespace vorin::mcp
