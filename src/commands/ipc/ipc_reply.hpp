#pragma once
// The texts a command answers the front end with: the reply body of a value,
// the error reply of a failed command, and the string that answers arguments
// that cannot be read.

#include <string>
#include <string_view>

#include "base/app_error.hpp"
#include "platform/json/json_io.hpp"

namespace vorin {

// A command's result or an event payload: the value in the compact layout,
// written into a buffer that starts with room for 128 bytes.
template <class T>
std::string ipc_reply_body(const T& value) {
  JsonWriter writer(JsonLayout::compact, 128);
  write_json(writer, value);
  return writer.take();
}

// {"kind":"no_project","message":"no project is open"}
std::string ipc_error_reply(const AppError& error);

// The reply when a command's background work did not finish:
// {"kind":"io","message":"the command didn't finish: <description>"}.
std::string ipc_unfinished_reply(std::string_view description);

// A single JSON string: "invalid args `<key>` for command `<command>`: <reading error>".
std::string ipc_invalid_args_reply(std::string_view key, std::string_view command,
                                   std::string_view reading_error);

// Reading errors of the argument extraction itself, before any reading.
std::string ipc_missing_key_text(std::string_view command, std::string_view key);
std::string ipc_bytes_payload_text(std::string_view command, std::string_view key);

}  // namespace vorin
