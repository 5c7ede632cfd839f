// The board file reader on arbitrary bytes: nothing may crash, and a board it
// reads is written back in the fixed layout and reads again as the same board.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/boards/board_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorin;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto canvas = read_board_file("codex/boards/fuzz.canvas", text);
  if (!canvas.ok()) return 0;
  const std::string written = write_board_file(canvas.value().nodes, canvas.value().edges);
  auto back = read_board_file("codex/boards/fuzz.canvas", written);
  if (!back.ok() || back.value().nodes != canvas.value().nodes || back.value().edges != canvas.value().edges)
    __builtin_trap();
  return 0;
}
