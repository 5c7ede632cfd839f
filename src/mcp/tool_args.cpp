/*
 * Looks up string arguments in a tool call's JSON, treating a value of another type like a missing
 * key, and words the error for a required one.
 */
#include "mcp/tool_args.hpp"

namespace vorin::mcp {

std::optional<std::string> tool_arg_str(const nlohmann::json& arguments, const std::string& key) {
  if (!arguments.is_object()) return std::nullopt;
  const auto it = arguments.find(key);
  if (it == arguments.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

ToolResult<std::string> required_tool_arg(const nlohmann::json& arguments, const std::string& key) {
  if (auto value = tool_arg_str(arguments, key)) return std::move(*value);
  return ToolError{"`" + key + "` is required"};
}

}  // namespace vorin::mcp
