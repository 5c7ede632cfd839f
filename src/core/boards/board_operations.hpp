#pragma once
// The board commands' operations on the open project: each reads the boards
// folder or file afresh under the project lock; a board's revision is the
// content hash of its file.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/boards/board_records.hpp"
#include "core/project/open_project.hpp"

namespace vorin {

Result<std::vector<BoardInfo>> board_list(OpenProject& project);
Result<BoardData> board_read(OpenProject& project, std::string_view id);
Result<BoardData> board_create(OpenProject& project, std::string_view name, std::vector<BoardNode> nodes,
                               std::vector<BoardEdge> edges);
// Refused with `conflict` when `expected_rev` is given and the file changed since.
Result<BoardData> board_save(OpenProject& project, std::string_view id, std::vector<BoardNode> nodes,
                             std::vector<BoardEdge> edges, const std::optional<std::string>& expected_rev);
Result<BoardInfo> board_rename(OpenProject& project, std::string_view id, std::string_view name);
Status board_delete(OpenProject& project, std::string_view id);

}  // namespace vorin
