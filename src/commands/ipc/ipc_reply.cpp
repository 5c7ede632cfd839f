/*
 * Builds the texts that answer failed commands. The functions ending in reply pass a record or a
 * string through ipc_reply_body and so give JSON, while the two ending in text give plain words,
 * meant as the reading error of ipc_invalid_args_reply.
 */
#include "commands/ipc/ipc_reply.hpp"

namespace vorin {

std::string ipc_error_reply(const AppError& error) {
  // Declared order (kind, message) is also ascending byte order, the order of
  // the in-memory value this reply is defined by.
  return ipc_reply_body(to_ipc_error(error));
}

std::string ipc_unfinished_reply(std::string_view description) {
  return ipc_reply_body(
      IpcError{ErrorKind::Io, "the command didn't finish: " + std::string(description)});
}

std::string ipc_invalid_args_reply(std::string_view key, std::string_view command,
                                   std::string_view reading_error) {
  // Key id, command pack_remove and a missing key give: invalid args `id` for command
  // `pack_remove`: command pack_remove missing required key id.
  const std::string text = "invalid args `" + std::string(key) + "` for command `" +
                           std::string(command) + "`: " + std::string(reading_error);
  return ipc_reply_body(text);
}

std::string ipc_missing_key_text(std::string_view command, std::string_view key) {
  return "command " + std::string(command) + " missing required key " + std::string(key);
}

std::string ipc_bytes_payload_text(std::string_view command, std::string_view key) {
  return "command " + std::string(command) + " expected a value for key " + std::string(key) +
         " but the IPC call used a bytes payload";
}

}  // namespace vorin
