/*
 * Cuts lines out of one growing string by moving two offsets: taking a line erases nothing, and
 * the bytes already taken go on a later append.
 */
#include "commands/ipc/ipc_line_buffer.hpp"

#include <algorithm>

namespace vorin {

void ipc_line_buffer_append(IpcLineBuffer& buffer, std::string_view chunk) {
  // With 10 bytes held, a start of 5 erases and a start of 4 waits, so an erase moves no more
  // bytes than it drops.
  if (buffer.start > 0 && buffer.start * 2 >= buffer.bytes.size()) {
    buffer.bytes.erase(0, buffer.start);
    buffer.scanned -= buffer.start;
    buffer.start = 0;
  }
  buffer.bytes.append(chunk);
}

std::optional<std::string_view> ipc_line_buffer_next(IpcLineBuffer& buffer) {
  const std::size_t from = std::max(buffer.start, buffer.scanned);
  const std::size_t end = buffer.bytes.find('\n', from);
  if (end == std::string::npos) {
    buffer.scanned = buffer.bytes.size();
    return std::nullopt;
  }
  const std::string_view line = std::string_view(buffer.bytes).substr(buffer.start, end - buffer.start);
  buffer.start = end + 1;
  buffer.scanned = buffer.start;
  return line;
}

std::string_view ipc_line_buffer_rest(const IpcLineBuffer& buffer) {
  return std::string_view(buffer.bytes).substr(buffer.start);
}

}  // namespace vorin
