#pragma once
// Paths of the trash and of the kept folder, where a permanent delete puts the
// files that no version of the history holds.

#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "platform/time/rfc3339.hpp"

namespace vorin {

inline constexpr std::string_view kTrashFolder = "trash";
inline constexpr std::string_view kKeptFolder = ".vorin/kept";

// A path that may be deleted: it starts with "trash/" and has no ".."
// component; otherwise `invalid` "<path> is not in the trash folder".
Status check_trash_path(std::string_view path);

// ".vorin/kept/<the time at its own offset as %Y-%m-%d %H.%M.%S>".
std::string kept_folder_for(const DateTime& local_time);

// The names of a folder in the order a delete removes them: as listed, with
// "_folder.yaml" moved to the end.
std::vector<std::string> delete_order(std::vector<std::string> names);

// Where a trashed file goes below the kept folder: the folder part of the path
// below "trash/" (empty at the top) and the file name.
struct KeptPlace {
  std::string folder;  // the kept folder, then "/" and the folder part when there is one
  std::string stem;       // the file name split at its last "." that is not the first character
  std::string extension;  // with its ".", or empty
};
KeptPlace kept_place(std::string_view trash_path, std::string_view kept_folder);

}  // namespace vorin
