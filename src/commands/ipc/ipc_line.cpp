/*
 * Translates between protocol lines and requests, answers and events. Parsing checks the id first
 * and keeps it as JSON text, so that later errors and the answer can repeat it unchanged. The
 * writers join ready JSON pieces and end each line with a newline.
 */
#include "commands/ipc/ipc_line.hpp"

#include "platform/json/json_io.hpp"

namespace vorin {
namespace {

// Expects a string or an integer, which the parser checks beforehand. Unsigned values have their
// own branch because 18446744073709551615 does not fit a signed 64-bit integer.
std::string id_text(const nlohmann::json& id) {
  JsonWriter writer;
  if (id.is_string()) {
    writer.write_string(id.get_ref<const std::string&>());
  } else if (id.is_number_unsigned()) {
    writer.write_uint(id.get<std::uint64_t>());
  } else {
    writer.write_int(id.get<std::int64_t>());
  }
  return writer.take();
}

}  // namespace

Result<IpcRequest, IpcLineError> parse_ipc_line(std::string_view line) {
  auto parsed = parse_json_text(line);
  if (!parsed.ok()) return IpcLineError{"null", "the line is not JSON: " + parsed.error().text()};
  const nlohmann::json& object = *parsed;
  if (!object.is_object()) return IpcLineError{"null", "the line is not a JSON object"};

  const auto id = object.find("id");
  if (id == object.end()) return IpcLineError{"null", "`id` is missing"};
  if (!id->is_string() && !id->is_number_integer()) return IpcLineError{"null", "`id` is not a string or an integer"};
  IpcRequest request;
  // From here on errors carry the caller's id; the earlier ones had to use null.
  request.id_json = id_text(*id);

  const auto cmd = object.find("cmd");
  if (cmd == object.end() || !cmd->is_string()) return IpcLineError{request.id_json, "`cmd` is not a string"};
  request.cmd = cmd->get<std::string>();

  if (const auto args = object.find("args"); args != object.end() && !args->is_null()) {
    if (!args->is_object()) return IpcLineError{request.id_json, "`args` is not an object"};
    request.args = *args;
  }
  if (const auto async = object.find("async"); async != object.end()) {
    // Unlike `args`, an `async` of null is refused.
    if (!async->is_boolean()) return IpcLineError{request.id_json, "`async` is not true or false"};
    request.async = async->get<bool>();
  }
  return request;
}

// Both texts are inserted unescaped, so they must already be JSON: id 7 with body null gives
// {"id":7,"ok":null}.
std::string ipc_answer_line(std::string_view id_json, bool ok, std::string_view body) {
  std::string line;
  // The fixed parts take at most 15 characters, 6 + 7 + 2 with "err", so 16 is enough.
  line.reserve(id_json.size() + body.size() + 16);
  line.append("{\"id\":").append(id_json).append(ok ? ",\"ok\":" : ",\"err\":").append(body).append("}\n");
  return line;
}

std::string ipc_event_line(std::string_view name, std::string_view payload) {
  // The name is escaped here, while the payload must already be JSON.
  std::string line = "{\"event\":" + to_json_string(std::string(name)) + ",\"payload\":";
  line.append(payload).append("}\n");
  return line;
}

std::string ipc_driver_error_line(const IpcLineError& error) {
  return "{\"id\":" + error.id_json + ",\"driver_error\":" + to_json_string(error.message) + "}\n";
}

}  // namespace vorin
