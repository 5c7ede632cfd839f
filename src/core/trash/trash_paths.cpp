/*
 * Works out paths for a permanent delete without touching the disk: whether a path lies in the
 * trash, the dated kept folder, the order of removal and a file's place below the kept folder.
 */
#include "core/trash/trash_paths.hpp"

#include <algorithm>
#include <ctime>

#include "core/binder/file_names.hpp"

namespace vorin {

Status check_trash_path(std::string_view path) {
  // The size test refuses a bare "trash/" too.
  bool inside = path.substr(0, kTrashFolder.size() + 1) == "trash/" && path.size() > kTrashFolder.size() + 1;
  for (std::size_t start = 0; inside && start <= path.size();) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
    // Whole components are compared: "trash/a/../b" is refused, "trash/a..b" passes.
    if (path.substr(start, end - start) == "..") inside = false;
    start = end + 1;
  }
  if (!inside) return AppError::invalid(std::string(path) + " is not in the trash folder");
  return {};
}

std::string kept_folder_for(const DateTime& local_time) {
  // gmtime_r gives UTC fields, so the offset is added first: 10:00 UTC with 7200 seconds gives
  // 12.00.00.
  const std::time_t wall = static_cast<std::time_t>(local_time.unix_seconds + local_time.offset_seconds);
  std::tm fields{};
  gmtime_r(&wall, &fields);
  char stamp[64];
  const std::size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H.%M.%S", &fields);
  return join_rel_path(kKeptFolder, std::string_view(stamp, length));
}

std::vector<std::string> delete_order(std::vector<std::string> names) {
  std::stable_partition(names.begin(), names.end(), [](const std::string& name) { return name != "_folder.yaml"; });
  return names;
}

KeptPlace kept_place(std::string_view trash_path, std::string_view kept_folder) {
  // Needs a path check_trash_path accepted; substr throws on one shorter than the prefix.
  const std::string_view below = trash_path.substr(kTrashFolder.size() + 1);
  const std::size_t slash = below.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? below : below.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  // "trash/a/b.tar.gz" gives stem "b.tar" and extension ".gz" in subfolder "a"; ".notes" stays
  // whole.
  const bool split = dot != std::string_view::npos && dot != 0;
  return {slash == std::string_view::npos ? std::string(kept_folder)
                                          : join_rel_path(kept_folder, below.substr(0, slash)),
          std::string(split ? name.substr(0, dot) : name), std::string(split ? name.substr(dot) : "")};
}

}  // namespace vorin
