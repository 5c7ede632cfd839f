#pragma once
// The line protocol of vorin-ipc, the headless driver of the command layer.
//
// In, one JSON object per line:
//   {"id": <string or integer>, "cmd": "<command>", "args": {...}, "async": true}
// ("args" left out or null is {}; "async" is optional).
// Out, one compact JSON object per line:
//   {"id":<id>,"ok":<result>} / {"id":<id>,"err":<rejection>}   result and rejection spliced in as answered
//   {"event":"vorin://<name>","payload":<payload>}
//   {"id":<id or null>,"driver_error":"<what is wrong>"}         a line that cannot be read

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/result.hpp"

namespace vorin {

struct IpcRequest {
  std::string id_json;  // the id as JSON text
  std::string cmd;
  nlohmann::json args = nlohmann::json::object();
  bool async = false;
};

struct IpcLineError {
  std::string id_json = "null";  // the id when it could be read
  std::string message;
};

Result<IpcRequest, IpcLineError> parse_ipc_line(std::string_view line);

std::string ipc_answer_line(std::string_view id_json, bool ok, std::string_view body);
std::string ipc_event_line(std::string_view name, std::string_view payload);
std::string ipc_driver_error_line(const IpcLineError& error);

}  // namespace vorin
