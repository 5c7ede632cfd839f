#pragma once
// The board file's text: read strictly (a repeated key or a bad card makes the
// whole file unreadable) and written in one fixed layout, one card or
// connection per line, so that the history shows small differences.

#include <span>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/boards/board_records.hpp"

namespace vorin {

// A `format` error naming `path` when the bytes are not a board.
Result<RawCanvas> read_board_file(std::string_view path, std::string_view bytes);

std::string write_board_file(std::span<const BoardNode> nodes, std::span<const BoardEdge> edges);

}  // namespace vorin
