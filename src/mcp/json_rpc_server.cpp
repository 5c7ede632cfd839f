/*
 * Reads JSON-RPC messages line by line from a stream and writes each answer as one line.
 * serve_json_rpc owns the reading and writing, JsonRpcSession parses and checks a message, and the
 * ToolServer supplies the results. The checks run in a fixed order (object, id, version, method,
 * params), and the first one that fails decides the outcome. The only thing a session remembers
 * between messages is whether it has answered initialize, which serve_json_rpc asks for at the
 * end.
 */
#include "mcp/json_rpc_server.hpp"

#include <cstdlib>

#include "platform/json/json_io.hpp"
#include "platform/json/json_value_writer.hpp"

namespace vorin::mcp {
namespace {

using nlohmann::json;

// These numbers are the codes JSON-RPC 2.0 assigns to the cases, and error_line sends them as they
// are, so they must not change.
enum class RpcError { ParseError = -32700, InvalidRequest = -32600, MethodNotFound = -32601, InvalidParams = -32602 };

std::string error_line(const json& id, RpcError code, std::string message) {
  json envelope = json::object();
  envelope["jsonrpc"] = "2.0";
  envelope["id"] = id;
  envelope["error"] = json{{"code", static_cast<int>(code)}, {"message", std::move(message)}};
  return write_protocol_json(envelope);
}

std::string result_line(const json& id, json result) {
  json envelope = json::object();
  envelope["jsonrpc"] = "2.0";
  envelope["id"] = id;
  envelope["result"] = std::move(result);
  return write_protocol_json(envelope);
}

// Null and fractions are refused: "id": null is an invalid request, not a notification, since only
// an absent id makes one.
bool is_valid_id(const json& id) { return id.is_string() || id.is_number_integer() || id.is_number_unsigned(); }

}  // namespace

std::string write_protocol_json(const nlohmann::json& value) { return json_value_text(value, JsonLayout::compact); }

json JsonRpcSession::initialize_result(const json& params) const {
  // The newest version is the fallback, replaced only when the client names a supported one:
  // "2025-03-26" is answered with itself, an unlisted version with "2025-11-25".
  std::string version(kSupportedProtocolVersions[0]);
  if (const auto it = params.find("protocolVersion"); it != params.end() && it->is_string()) {
    for (const auto supported : kSupportedProtocolVersions) {
      if (it->get_ref<const std::string&>() == supported) version = std::string(supported);
    }
  }
  json result = server_.server_info();
  result["protocolVersion"] = version;
  return result;
}

std::optional<std::string> JsonRpcSession::handle_line(std::string_view line) {
  // Blank lines between messages are tolerated.
  if (line.find_first_not_of(" \t\r") == std::string_view::npos) return std::nullopt;
  // The same strict reader as vorin-ipc's: its nesting limit keeps a deeply nested
  // line from ever becoming a value (copying one recurses once per level).
  auto message = parse_json_text(line);
  // The id is null here because nothing could be read from the line to match the answer to.
  if (!message) return error_line(nullptr, RpcError::ParseError, "Parse error");
  return handle_message(*message);
}

std::optional<std::string> JsonRpcSession::handle_message(const json& message) {
  if (!message.is_object()) return error_line(nullptr, RpcError::InvalidRequest, "Invalid Request");
  const auto id_it = message.find("id");
  const bool has_id = id_it != message.end();
  if (has_id && !is_valid_id(*id_it)) {
    return error_line(nullptr, RpcError::InvalidRequest, "Invalid Request: id must be a string or an integer");
  }
  // Null stands for the absent id, so that a message with neither id nor method can still get an
  // error answer below.
  const json id = has_id ? *id_it : json(nullptr);
  const auto version_it = message.find("jsonrpc");
  if (version_it == message.end() || *version_it != "2.0") {
    // Without an id the sender expects no answer, not even an error, so the message is dropped.
    return has_id ? std::optional(error_line(id, RpcError::InvalidRequest, "Invalid Request: jsonrpc must be \"2.0\""))
                  : std::nullopt;
  }
  const auto method_it = message.find("method");
  if (method_it == message.end()) {
    // A response from the client: we send no requests, so there is nothing to match it with.
    if (has_id && (message.contains("result") || message.contains("error"))) return std::nullopt;
    return error_line(id, RpcError::InvalidRequest, "Invalid Request: method is missing");
  }
  if (!method_it->is_string()) return error_line(id, RpcError::InvalidRequest, "Invalid Request: method must be a string");
  const std::string& method = method_it->get_ref<const std::string&>();

  const auto params_it = message.find("params");
  // An explicit null counts as absent; both become an empty object, so the methods below can
  // search `params` without checking its type.
  const bool params_present = params_it != message.end() && !params_it->is_null();
  if (params_present && !params_it->is_object()) {
    return has_id ? std::optional(error_line(id, RpcError::InvalidParams, "Invalid params: params must be an object"))
                  : std::nullopt;
  }
  const json params = params_present ? *params_it : json::object();

  // This must stand before the dispatch: an initialize without an id doesn't count as the
  // handshake, and a tools/call without one runs no tool.
  if (!has_id) return std::nullopt;  // notifications are never answered

  if (method == "initialize") {
    // Set nowhere else, so a connection that only sent ping still ends with the handshake failure
    // in serve_json_rpc.
    initialize_answered_ = true;
    return result_line(id, initialize_result(params));
  }
  if (method == "ping") return result_line(id, json::object());
  if (method == "tools/list") return result_line(id, server_.list_tools());
  if (method == "tools/call") {
    const auto name_it = params.find("name");
    if (name_it == params.end() || !name_it->is_string()) {
      return error_line(id, RpcError::InvalidParams, "Invalid params: name must be a string");
    }
    const auto args_it = params.find("arguments");
    json arguments = json::object();
    // Missing or null arguments reach call_tool as an empty object, so a tool is always handed an
    // object.
    if (args_it != params.end() && !args_it->is_null()) {
      if (!args_it->is_object()) {
        return error_line(id, RpcError::InvalidParams, "Invalid params: arguments must be an object");
      }
      arguments = *args_it;
    }
    return result_line(id, server_.call_tool(name_it->get<std::string>(), arguments));
  }
  return error_line(id, RpcError::MethodNotFound, "Method not found: " + method);
}

std::optional<std::string> serve_json_rpc(ToolServer& server, std::FILE* in, std::FILE* out) {
  JsonRpcSession session(server);
  char* buffer = nullptr;
  std::size_t capacity = 0;
  std::optional<std::string> failure;
  while (true) {
    // getline allocates the buffer, grows it as needed and reuses it for the next line. `line` is
    // only a view into it, so it must not be kept past this round, and the buffer is freed once
    // after the loop. A negative length means end of input or a read error, and both end the loop.
    const ssize_t length = getline(&buffer, &capacity, in);
    if (length < 0) break;
    std::string_view line(buffer, static_cast<std::size_t>(length));
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (auto answer = session.handle_line(line)) {
      answer->push_back('\n');
      // Flushed after each answer, because a client may wait for it before sending more, and
      // output to a pipe would otherwise stay in the stream's buffer.
      if (std::fwrite(answer->data(), 1, answer->size(), out) != answer->size() || std::fflush(out) != 0) {
        failure = "standard output can't be written";
        break;
      }
    }
  }
  std::free(buffer);
  // A write failure is kept as the reported cause, even when no initialize was answered either.
  if (!failure && !session.initialize_answered()) failure = "the connection ended before the initialize handshake completed";
  return failure;
}

}  // namespace vorin::mcp
