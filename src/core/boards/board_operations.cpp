/*
 * Lists, reads, creates, saves, renames and deletes the boards of a project. Each public call
 * passes its _locked counterpart to run_locked_operation, which supplies the project state to work
 * on. Ids become paths through the checks of board_id, and bytes become cards and back through
 * board_file. No board is held here between calls: answers are built from the bytes just read or
 * written, and the hash of those bytes, the rev, lets a later save notice that the file has
 * changed meanwhile.
 */
#include "core/boards/board_operations.hpp"

#include <algorithm>
#include <limits>
#include <set>

#include "base/log_line.hpp"
#include "core/binder/file_names.hpp"
#include "core/boards/board_file.hpp"
#include "core/boards/board_id.hpp"
#include "core/conflicts/conflict_arrival.hpp"
#include "core/files/read_within_cap.hpp"
#include "core/values/content_hash.hpp"
#include "core/project/locked_operation.hpp"
#include "core/project/project_log_text.hpp"
#include "core/text/nonblank_title.hpp"
#include "platform/unicode/case_mapping.hpp"

namespace vorin {
namespace {

using ConflictedPaths = std::set<std::string, std::less<>>;

std::string board_path_of(std::string_view file_name) {
  return std::string(kBoardsFolder) + "/" + std::string(file_name);
}

// A file card stands for a file of the project: one that names none (or only blanks)
// would be a card without anything behind it, so the board is not written.
Status check_file_cards(const std::vector<BoardNode>& nodes) {
  for (const BoardNode& node : nodes) {
    if (node.type != BoardNodeKind::file) continue;
    if (!node.file || node.file->find_first_not_of(" \t\r\n") == std::string::npos)
      return AppError::invalid("the file card " + node.id + " names no file: choose a scene, a research item or a picture");
  }
  return {};
}

// Held at the top of the range instead of wrapping: 4294967296 gives 4294967295, where a plain
// cast would give 0.
std::uint32_t capped_count(std::size_t n) {
  return n > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                       : static_cast<std::uint32_t>(n);
}

// The boards with a recorded sync conflict; none when the store cannot be read.
ConflictedPaths conflicted_paths(const ProjectState& state) {
  ConflictedPaths paths;
  auto conflicts = load_conflict_state(state.files, conflict_nodes(state.store), 0);
  if (!conflicts.ok()) return paths;
  // The slash is part of the prefix, so a path such as "codex/boards-old/a.canvas" does not count
  // as a board.
  for (const ConflictInfo& c : conflicts.value())
    if (c.path.starts_with(std::string(kBoardsFolder) + "/")) paths.insert(c.path);
  return paths;
}

BoardInfo board_info_new(std::string_view id, std::string_view path, std::string_view bytes, std::size_t nodes,
                         std::size_t edges, const ConflictedPaths& conflicted) {
  BoardInfo info;
  info.id = std::string(id);
  info.name = info.id;
  info.path = std::string(path);
  info.node_count = capped_count(nodes);
  info.edge_count = capped_count(edges);
  // Hashed from the exact bytes of the file, so a change of layout alone also gives another rev.
  // board_save_locked compares the same hash.
  info.rev = content_hash(bytes);
  info.has_conflict = conflicted.contains(path);
  return info;
}

Result<std::string> read_existing_board(const ProjectFiles& files, std::string_view path) {
  // Two failures stay apart: a read that fails is passed on as it is, and a file that is absent
  // becomes not_found.
  auto bytes = TRY(project_files_read_within_cap_opt(files, path));
  if (!bytes) return AppError::not_found(std::string(path));
  return std::move(*bytes);
}

// The name must end in the board extension, as nothing is checked here: "Map.canvas" has 10
// characters, 7 are cut, and "Map" is left.
std::string_view id_of_file_name(std::string_view file_name) {
  return file_name.substr(0, file_name.size() - kBoardExtension.size());
}

BoardData written_board(std::string_view id, std::string_view path, std::string_view bytes,
                        std::vector<BoardNode> nodes, std::vector<BoardEdge> edges, const ConflictedPaths& conflicted) {
  BoardData data;
  // The counts are taken before the vectors are moved away below.
  data.info = board_info_new(id, path, bytes, nodes.size(), edges.size(), conflicted);
  data.nodes = std::move(nodes);
  data.edges = std::move(edges);
  return data;
}

Result<std::vector<BoardInfo>> board_list_locked(ProjectState& state) {
  std::vector<BoardInfo> boards;
  const auto folder = TRY(project_files_stat(state.files, kBoardsFolder));
  // A project without a boards folder has an empty list, which is no error.
  if (!folder || !folder->is_dir) return boards;
  const ConflictedPaths conflicted = conflicted_paths(state);
  for (const FsEntry& entry : TRY(project_files_list_dir(state.files, kBoardsFolder))) {
    const std::string& name = entry.name;
    // The ending is compared with case, so "Map.CANVAS" is passed over. What gets through ends in
    // the extension, as id_of_file_name needs.
    if (entry.is_dir || name.starts_with(".") || name.ends_with(".vorin-tmp") || !name.ends_with(kBoardExtension))
      continue;
    const std::string path = board_path_of(name);
    auto bytes = project_files_read_within_cap_opt(state.files, path);
    if (bytes.ok() && !bytes.value()) continue;  // gone since the listing
    // A board whose bytes cannot be read is logged and left out, so that one bad file does not
    // fail the whole list.
    if (!bytes.ok()) {
      log_line(path + ": could not read board: " + app_error_text(state.files, bytes.error()));
      continue;
    }
    auto canvas = read_board_file(path, *bytes.value());
    if (!canvas.ok()) {
      // Listed, so that the writer sees it is there; its bytes stay as they are until mended by hand.
      const std::string why = app_error_text(state.files, canvas.error());
      log_line(path + ": invalid JSON Canvas, listed as unreadable: " + why);
      // The cards are unknown, so both counts are 0, while the rev is still that of the real
      // bytes.
      BoardInfo info = board_info_new(id_of_file_name(name), path, *bytes.value(), 0, 0, conflicted);
      info.unreadable = why;
      boards.push_back(std::move(info));
      continue;
    }
    boards.push_back(board_info_new(id_of_file_name(name), path, *bytes.value(), canvas.value().nodes.size(),
                                    canvas.value().edges.size(), conflicted));
  }
  // Sorted without regard to case, with the exact name deciding between equals: "Map" comes before
  // "map". This keeps the order the same whatever order the folder was listed in.
  std::sort(boards.begin(), boards.end(), [](const BoardInfo& a, const BoardInfo& b) {
    const std::string la = to_lower_full(a.name), lb = to_lower_full(b.name);
    return la != lb ? la < lb : a.name < b.name;
  });
  return boards;
}

Result<BoardData> board_read_locked(ProjectState& state, std::string_view id) {
  // The trimmed id goes into the answer, so " Map " is answered as "Map", matching the file name.
  const std::string checked = TRY(board_name_check(id));
  const std::string path = TRY(board_path_checked(id));
  const std::string bytes = TRY(read_existing_board(state.files, path));
  RawCanvas canvas = TRY(read_board_file(path, bytes));
  return written_board(checked, path, bytes, std::move(canvas.nodes), std::move(canvas.edges),
                       conflicted_paths(state));
}

Result<BoardData> board_create_locked(ProjectState& state, std::string_view name, std::vector<BoardNode> nodes,
                                      std::vector<BoardEdge> edges) {
  const std::string title = TRY(nonblank_title(name));
  // Checked before the folder is made, so a refused board leaves nothing behind on disk.
  TRY(check_file_cards(nodes));
  const std::string stem = board_stem_from_title(title);
  // Made before its names are listed, since the first board of a project may find no folder yet.
  TRY(project_files_create_dir_all(state.files, kBoardsFolder));
  const std::vector<std::string> names = TRY(project_files_taken_names(state.files, kBoardsFolder));
  const std::string file_name = free_file_name(stem, kBoardExtension, names);
  // Taken from the file name finally chosen, not from the title: the two differ when the stem had
  // to be reshaped or was already taken.
  const std::string id(id_of_file_name(file_name));
  const std::string path = board_path_of(file_name);
  const std::string bytes = write_board_file(nodes, edges);
  TRY(project_files_write_recorded(state.files, path, bytes));
  return written_board(id, path, bytes, std::move(nodes), std::move(edges), conflicted_paths(state));
}

Result<BoardData> board_save_locked(ProjectState& state, std::string_view id, std::vector<BoardNode> nodes,
                                    std::vector<BoardEdge> edges, const std::optional<std::string>& expected_rev) {
  const std::string checked = TRY(board_name_check(id));
  const std::string path = TRY(board_path_checked(id));
  const std::string on_disk = TRY(read_existing_board(state.files, path));
  // Without an expected rev this check is skipped and the save goes ahead over whatever valid
  // board is there. With one, a file changed since the caller's read is answered as a conflict and
  // stays untouched.
  if (expected_rev && *expected_rev != content_hash(on_disk)) return AppError::conflict(path);
  // A file that does not read as a board is the writer's to mend: it is never replaced.
  TRY(read_board_file(path, on_disk));
  TRY(check_file_cards(nodes));
  const std::string bytes = write_board_file(nodes, edges);
  // Nothing is written when the text comes out the same. A file with the same cards in another
  // layout does differ, and is rewritten in the fixed one.
  if (bytes != on_disk) TRY(project_files_write_recorded(state.files, path, bytes));
  return written_board(checked, path, bytes, std::move(nodes), std::move(edges), conflicted_paths(state));
}

Result<BoardInfo> board_rename_locked(ProjectState& state, std::string_view id, std::string_view name) {
  const std::string old_path = TRY(board_path_checked(id));
  const std::string bytes = TRY(read_existing_board(state.files, old_path));
  const std::string title = TRY(nonblank_title(name));
  const std::string stem = board_stem_from_title(title);
  // Unlike creating, renaming does not look for a free name: a name already taken is answered with
  // an error below.
  const std::string new_name = stem + std::string(kBoardExtension);
  const std::string new_path = board_path_of(new_name);
  // Parsed first: a board that does not read is answered so, and keeps its name.
  const RawCanvas canvas = TRY(read_board_file(old_path, bytes));
  // Cuts the folder and its slash, 13 characters: "codex/boards/Map.canvas" gives "Map.canvas".
  const std::string old_name = old_path.substr(kBoardsFolder.size() + 1);
  // A name that leads to the same path skips the rename and still answers the board's info.
  if (new_path != old_path) {
    // Any other entry that takes the new name, as the file system may see it, is never renamed over.
    const std::string wanted = folded_file_name(new_name);
    // The board's own entry is left out of the comparison, so a new spelling that folds to the
    // same name is not taken for a clash with itself.
    for (const std::string& entry : TRY(project_files_taken_names(state.files, kBoardsFolder)))
      if (entry != old_name && folded_file_name(entry) == wanted) return AppError::already_exists(new_path);
    TRY(project_files_rename(state.files, old_path, new_path));
  }
  const std::string new_id(id_of_file_name(new_name));
  // Renaming leaves the content alone, so the bytes read before it still give the right rev and
  // counts.
  return board_info_new(new_id, new_path, bytes, canvas.nodes.size(), canvas.edges.size(), conflicted_paths(state));
}

Status board_delete_locked(ProjectState& state, std::string_view id) {
  const std::string path = TRY(board_path_checked(id));
  // The file is only looked up, not parsed, so a board listed as unreadable can be deleted too.
  const auto entry = TRY(project_files_stat(state.files, path));
  if (!entry) return AppError::not_found(path);
  return project_files_remove_file(state.files, path);
}

}  // namespace

Result<std::vector<BoardInfo>> board_list(OpenProject& project) {
  return run_locked_operation(project, ChangeReach::Project,
                              [&](ProjectState& state) { return board_list_locked(state); });
}

Result<BoardData> board_read(OpenProject& project, std::string_view id) {
  return run_locked_operation(project, ChangeReach::Project,
                              [&](ProjectState& state) { return board_read_locked(state, id); });
}

Result<BoardData> board_create(OpenProject& project, std::string_view name, std::vector<BoardNode> nodes,
                               std::vector<BoardEdge> edges) {
  // The step moves the cards and connections out of the captured arguments, so it can run only
  // once per call; a second run would find them emptied.
  return run_locked_operation(project, ChangeReach::Project, [&](ProjectState& state) {
    return board_create_locked(state, name, std::move(nodes), std::move(edges));
  });
}

Result<BoardData> board_save(OpenProject& project, std::string_view id, std::vector<BoardNode> nodes,
                             std::vector<BoardEdge> edges, const std::optional<std::string>& expected_rev) {
  return run_locked_operation(project, ChangeReach::Project, [&](ProjectState& state) {
    return board_save_locked(state, id, std::move(nodes), std::move(edges), expected_rev);
  });
}

Result<BoardInfo> board_rename(OpenProject& project, std::string_view id, std::string_view name) {
  return run_locked_operation(project, ChangeReach::Project,
                              [&](ProjectState& state) { return board_rename_locked(state, id, name); });
}

Status board_delete(OpenProject& project, std::string_view id) {
  return run_locked_operation(project, ChangeReach::Project,
                              [&](ProjectState& state) { return board_delete_locked(state, id); });
}

}  // namespace vorin
