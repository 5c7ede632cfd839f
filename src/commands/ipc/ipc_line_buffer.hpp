#pragma once
// The input of vorin-ipc cut into lines as it arrives. Each byte is looked at
// once for a line feed, however many reads a long line takes, so reading a
// line costs time in proportion to its length.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vorin {

struct IpcLineBuffer {
  std::string bytes;
  std::size_t start = 0;    // where the next line begins
  std::size_t scanned = 0;  // bytes before this hold no line feed after `start`
};

// Adds what was read (dropping the lines already taken once they fill half the buffer).
void ipc_line_buffer_append(IpcLineBuffer& buffer, std::string_view chunk);
// The next whole line without its line feed; none until one has arrived. The view
// lasts until the next append.
std::optional<std::string_view> ipc_line_buffer_next(IpcLineBuffer& buffer);
// The bytes after the last line feed (the last line when the input ends without one).
std::string_view ipc_line_buffer_rest(const IpcLineBuffer& buffer);

}  // namespace vorin
