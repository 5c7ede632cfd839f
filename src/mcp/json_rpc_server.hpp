#pragma once
// JSON-RPC 2.0 over standard input and output, one JSON object per line, as an
// MCP client expects it: the initialize handshake, ping, tools/list and tools/call.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vorin::mcp {

// What the protocol layer serves. Implemented by McpHandler.
class ToolServer {
 public:
  virtual ~ToolServer() = default;
  // The initialize answer without protocolVersion (serverInfo, capabilities, instructions).
  virtual nlohmann::json server_info() = 0;
  // The tools/list result object ({"tools": [...]}).
  virtual nlohmann::json list_tools() = 0;
  // The tools/call result object ({"content": [...], "isError": ...}).
  virtual nlohmann::json call_tool(const std::string& name, const nlohmann::json& arguments) = 0;
};

// Protocol versions we speak, newest first.
inline constexpr std::string_view kSupportedProtocolVersions[] = {"2025-11-25", "2025-06-18", "2025-03-26",
                                                                  "2024-11-05"};

// The connection's state machine, one line at a time. Separate from the
// stream loop so that tests can drive it line by line.
class JsonRpcSession {
 public:
  explicit JsonRpcSession(ToolServer& server) : server_(server) {}

  // Handles one input line; returns the line to write (without its line feed), if any.
  std::optional<std::string> handle_line(std::string_view line);

  // True once an initialize request has been answered. The client's
  // notifications/initialized may follow or not: a client that makes its calls
  // and closes is done, not failed.
  bool initialize_answered() const { return initialize_answered_; }

 private:
  std::optional<std::string> handle_message(const nlohmann::json& message);
  nlohmann::json initialize_result(const nlohmann::json& params) const;

  ToolServer& server_;
  bool initialize_answered_ = false;
};

// Serves until end of input. Returns an error text when the connection ends
// before an initialize request came or the output can't be written.
std::optional<std::string> serve_json_rpc(ToolServer& server, std::FILE* in, std::FILE* out);

// Compact JSON with object keys in ascending byte order (the only form we write).
std::string write_protocol_json(const nlohmann::json& value);

}  // namespace vorin::mcp
