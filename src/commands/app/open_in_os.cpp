/*
 * Starts the desktop opener on a path or its parent folder and returns without waiting for it.
 */
#include "commands/app/open_in_os.hpp"

#include "platform/process/start_detached.hpp"

namespace vorin {

Status open_in_os(const std::filesystem::path& path, bool reveal) {
  // A bare name such as "main.pdf" has no parent, so it is opened itself even when revealing.
  const std::filesystem::path target = reveal && path.has_parent_path() ? path.parent_path() : path;
  auto started = start_detached("xdg-open", target.string());
  if (!started.ok()) return app_error_io_errno(path.string(), started.error());
  return {};
}

}  // namespace vorin
