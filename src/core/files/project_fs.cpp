#include "core/files/project_fs.hpp"

#include <cerrno>
#include <thread>

namespace vorin {

Path tmp_path_for(const Path& target) {
  Path tmp = target;
  tmp += std::string(kTmpSuffix);
  return tmp;
}

std::shared_ptr<ProjectFs> ProjectFs::within_root(const Path&) { return nullptr; }

std::vector<std::chrono::milliseconds> ProjectFs::retry_delays() {
  using std::chrono::milliseconds;
  return {milliseconds(50), milliseconds(100), milliseconds(150), milliseconds(200)};
}

Status ProjectFs::write_atomic(const Path& path, std::string_view bytes) {
  return write_atomic_with(path, bytes, [this](const Path& tmp, std::string_view b) { return write_new(tmp, b); });
}

Status ProjectFs::write_atomic_private(const Path& path, std::string_view bytes) { return write_atomic(path, bytes); }

Status ProjectFs::write_atomic_with(const Path& path, std::string_view bytes,
                                    const std::function<FsStatus(const Path&, std::string_view)>& write_tmp) {
  const Path tmp = tmp_path_for(path);
  // A failed temporary write leaves the temporary file; the next write replaces it.
  auto written = write_tmp(tmp, bytes);
  if (!written) return AppError::io(tmp.string(), written.error());
  auto renamed = rename_retrying(tmp, path);
  if (!renamed) {
    (void)remove_file(tmp);
    return renamed;
  }
  const Path parent = path.parent_path();
  if (!parent.empty()) {
    auto synced = sync_dir(parent);
    if (!synced) return AppError::io(parent.string(), synced.error());
  }
  return {};
}

Status ProjectFs::rename_retrying(const Path& from, const Path& to) {
  auto renamed = rename_retrying_while(from, to, [] { return true; });
  if (!renamed) return std::move(renamed).error();
  return {};
}

Result<bool> ProjectFs::rename_retrying_while(const Path& from, const Path& to,
                                              const std::function<bool()>& keep_going) {
  const auto delays = retry_delays();
  for (std::size_t attempt = 0;; ++attempt) {
    if (!keep_going()) return false;
    auto renamed = rename(from, to);
    if (renamed) return true;
    if (renamed.error().code != EBUSY) return AppError::io(from.string(), renamed.error());
    if (attempt >= delays.size()) return AppError::busy(to.string());
    std::this_thread::sleep_for(delays[attempt]);
  }
}

}  // namespace vorin
