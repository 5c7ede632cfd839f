/*
 * Parses a board's bytes into cards and connections, and writes them back as JSON with a fixed
 * order and indent, so equal input gives equal bytes.
 */
#include "core/boards/board_file.hpp"

#include "platform/json/json_io.hpp"

namespace vorin {
namespace {

template <class T>
void write_lines(std::string& out, std::span<const T> items) {
  // An empty list stays on one line, as "nodes": [].
  if (items.empty()) return;
  out += '\n';
  for (std::size_t i = 0; i < items.size(); ++i) {
    out += "    ";
    out += to_json_string(items[i]);
    // JSON allows no comma after the last item.
    if (i + 1 < items.size()) out += ',';
    out += '\n';
  }
  out += "  ";
}

}  // namespace

Result<RawCanvas> read_board_file(std::string_view path, std::string_view bytes) {
  auto canvas = read_json_text<RawCanvas>(bytes);
  if (!canvas.ok()) return AppError::format(std::string(path), canvas.error().text());
  return std::move(canvas).value();
}

std::string write_board_file(std::span<const BoardNode> nodes, std::span<const BoardEdge> edges) {
  std::string out = "{\n  \"nodes\": [";
  write_lines(out, nodes);
  out += "],\n  \"edges\": [";
  write_lines(out, edges);
  out += "]\n}\n";
  return out;
}

}  // namespace vorin
