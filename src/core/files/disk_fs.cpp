#include "core/files/disk_fs.hpp"

#include <dirent.h>
#include <stdio.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

#include "core/files/durable_write.hpp"
#include "core/files/fresh_file.hpp"
#include "core/files/posix_file.hpp"
#include "base/utf8.hpp"
#include "platform/watch/folder_watch.hpp"

namespace vorin {
namespace {

std::uint64_t plus_one_saturating(std::uint64_t max) {
  return max == std::numeric_limits<std::uint64_t>::max() ? max : max + 1;
}

FsEntry entry_from_stat(std::string name, const struct stat& st) {
  FsEntry e;
  e.name = std::move(name);
  if (st.st_mtim.tv_nsec >= 0 && st.st_mtim.tv_nsec < 1'000'000'000) {
    const auto since_epoch = std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec);
    e.modified = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(since_epoch));
  }
  e.is_dir = S_ISDIR(st.st_mode);
  e.is_file = S_ISREG(st.st_mode);
  e.len = e.is_dir ? 0 : static_cast<std::uint64_t>(st.st_size);
  return e;
}

FsStatus status_of(int rc) {
  if (rc != 0) return last_os_error();
  return {};
}

FsStatus write_fresh(const Path& path, std::string_view bytes, bool private_mode) {
  auto file = create_fresh_file(path, private_mode);
  if (!file) return file.error();
  FdSink sink(file->get());
  return durable_write(sink, bytes);
}

FsStatus make_dirs(const Path& folder) {
  if (folder.empty()) return {};
  if (::mkdir(folder.c_str(), 0777) == 0) return {};
  int e = errno;
  if (e == ENOENT) {
    const Path parent = folder.parent_path();
    if (parent.empty() || parent == folder) return OsError::from_errno(e);
    if (auto made = make_dirs(parent); !made) return made;
    if (::mkdir(folder.c_str(), 0777) == 0) return {};
    e = errno;
  }
  struct stat st{};
  if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return {};
  return OsError::from_errno(e);
}

bool is_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process id in "<pid>-<number>.vorin-tmp", the end of a name tmp_path_for gave.
std::optional<pid_t> temp_writer_pid(std::string_view rest) {
  if (!rest.ends_with(kTmpSuffix)) return std::nullopt;
  rest.remove_suffix(kTmpSuffix.size());
  const auto dash = rest.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const std::string_view pid_text = rest.substr(0, dash);
  if (!is_digits(pid_text) || pid_text.size() > 9 || !is_digits(rest.substr(dash + 1))) return std::nullopt;
  const pid_t pid = static_cast<pid_t>(std::stol(std::string(pid_text)));
  if (pid <= 0) return std::nullopt;
  return pid;
}

}  // namespace

std::string last_component_name(const Path& path) {
  std::string_view text = path.native();
  std::string_view last;
  while (!text.empty()) {
    const auto slash = text.find('/');
    const std::string_view part = text.substr(0, slash);
    if (!part.empty() && part != ".") last = part;
    if (slash == std::string_view::npos) break;
    text.remove_prefix(slash + 1);
  }
  if (last == "..") return {};
  return lossy_utf8(last);
}

FsResult<std::string> DiskFs::read(const Path& path) {
  return read_capped(path, std::numeric_limits<std::uint64_t>::max());
}

FsResult<std::string> DiskFs::read_capped(const Path& path, std::uint64_t max) {
  auto file = open_fd(path, O_RDONLY);
  if (!file) return file.error();
  return read_up_to(file->get(), plus_one_saturating(max));
}

FsResult<std::string> DiskFs::read_regular_capped(const Path& path, std::uint64_t max) {
  if (auto ok = check_path_text(path); !ok) return ok.error();
  struct stat seen{};
  if (::lstat(path.c_str(), &seen) != 0) return last_os_error();
  if (!S_ISREG(seen.st_mode)) return OsError::custom(kNotARegularFile);
  // No blocking open on a FIFO, no following a link swapped in since the look.
  auto file = open_fd(path, O_RDONLY | O_NONBLOCK | O_NOFOLLOW);
  if (!file) return file.error();
  struct stat opened{};
  if (::fstat(file->get(), &opened) != 0) return last_os_error();
  if (!S_ISREG(opened.st_mode) || opened.st_dev != seen.st_dev || opened.st_ino != seen.st_ino) {
    return OsError::custom(kNotARegularFile);
  }
  return read_up_to(file->get(), plus_one_saturating(max));
}

FsStatus DiskFs::write_new(const Path& path, std::string_view bytes) { return write_fresh(path, bytes, false); }

Status DiskFs::write_atomic_private(const Path& path, std::string_view bytes) {
  return write_atomic_with(
      path, bytes, [](const Path& tmp, std::string_view b) { return write_fresh(tmp, b, true); },
      /*keep_mode=*/false);
}

FsStatus DiskFs::exchange(const Path& a, const Path& b) {
  if (auto ok = check_path_text(a); !ok) return ok;
  if (auto ok = check_path_text(b); !ok) return ok;
  return status_of(::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE));
}

FsResult<std::optional<unsigned>> DiskFs::file_mode(const Path& path) {
  if (auto ok = check_path_text(path); !ok) return ok.error();
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return std::optional<unsigned>();
    return last_os_error();
  }
  return std::optional<unsigned>(static_cast<unsigned>(st.st_mode) & 07777u);
}

FsResult<std::shared_ptr<HeldLock>> DiskFs::hold_lock(const Path& path) {
  if (auto ok = check_path_text(path); !ok) return ok.error();
  return hold_exclusive_lock(path);
}

void DiskFs::remove_stale_temps(const Path& target) {
  const Path folder = target.parent_path();
  const std::string prefix = last_component_name(target) + ".";
  auto dir_fd = open_fd(folder.empty() ? Path(".") : folder, O_RDONLY | O_DIRECTORY);
  if (!dir_fd) return;
  DIR* dir = ::fdopendir(dir_fd->get());
  if (!dir) return;
  dir_fd->release();
  struct Closer {
    DIR* d;
    ~Closer() { ::closedir(d); }
  } closer{dir};
  const pid_t self = ::getpid();
  while (const dirent* item = ::readdir(dir)) {
    const std::string_view name = item->d_name;
    if (!name.starts_with(prefix) || !name.ends_with(kTmpSuffix)) continue;
    const std::optional<pid_t> writer = temp_writer_pid(name.substr(prefix.size()));
    if (!writer || *writer == self) continue;
    if (::kill(*writer, 0) == 0 || errno != ESRCH) continue;  // still running, or not ours to ask
    struct stat st{};
    if (::fstatat(::dirfd(dir), item->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    (void)::unlinkat(::dirfd(dir), item->d_name, 0);
  }
}

FsStatus DiskFs::set_mode(const Path& path, unsigned mode) {
  if (auto ok = check_path_text(path); !ok) return ok;
  return status_of(::chmod(path.c_str(), static_cast<mode_t>(mode)));
}

FsStatus DiskFs::rename(const Path& from, const Path& to) {
  if (auto ok = check_path_text(from); !ok) return ok;
  if (auto ok = check_path_text(to); !ok) return ok;
  return status_of(::rename(from.c_str(), to.c_str()));
}

FsStatus DiskFs::sync_dir(const Path& folder) {
  auto dir = open_fd(folder, O_RDONLY | O_DIRECTORY);
  if (!dir) return dir.error();
  return sync_all(dir->get());
}

FsStatus DiskFs::create_dir_all(const Path& folder) {
  if (auto ok = check_path_text(folder); !ok) return ok;
  return make_dirs(folder);
}

FsStatus DiskFs::append(const Path& path, std::string_view bytes) {
  auto file = open_fd(path, O_WRONLY | O_APPEND | O_CREAT, 0666);
  if (!file) return file.error();
  if (auto w = write_all(file->get(), bytes); !w) return w;
  return sync_all(file->get());
}

FsResult<std::vector<FsEntry>> DiskFs::list_dir(const Path& folder) {
  auto dir_fd = open_fd(folder, O_RDONLY | O_DIRECTORY);
  if (!dir_fd) return dir_fd.error();
  DIR* dir = ::fdopendir(dir_fd->get());
  if (!dir) return last_os_error();
  dir_fd->release();  // owned by `dir` from now on
  struct Closer {
    DIR* d;
    ~Closer() { ::closedir(d); }
  } closer{dir};

  std::vector<FsEntry> entries;
  while (true) {
    errno = 0;
    const dirent* item = ::readdir(dir);
    if (!item) {
      if (errno != 0) return last_os_error();
      break;
    }
    const std::string_view name = item->d_name;
    if (name == "." || name == "..") continue;
    if (!is_valid_utf8(name)) continue;
    struct stat st{};
    if (::fstatat(::dirfd(dir), item->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
      const int e = errno;
      // A temporary file that vanished while listing.
      if (e == ENOENT && name.ends_with(kTmpSuffix)) continue;
      return OsError::from_errno(e);
    }
    entries.push_back(entry_from_stat(std::string(name), st));
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const FsEntry& a, const FsEntry& b) { return a.name < b.name; });
  return entries;
}

FsStatus DiskFs::remove_file(const Path& path) {
  if (auto ok = check_path_text(path); !ok) return ok;
  return status_of(::unlink(path.c_str()));
}

FsStatus DiskFs::remove_dir(const Path& folder) {
  if (auto ok = check_path_text(folder); !ok) return ok;
  return status_of(::rmdir(folder.c_str()));
}

FsResult<std::optional<FsEntry>> DiskFs::stat(const Path& path) {
  if (auto ok = check_path_text(path); !ok) return ok.error();
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return std::optional<FsEntry>();
    return last_os_error();
  }
  return std::optional<FsEntry>(entry_from_stat(last_component_name(path), st));
}

FsResult<bool> DiskFs::is_link(const Path& path) {
  if (auto ok = check_path_text(path); !ok) return ok.error();
  struct stat st{};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return false;
    return last_os_error();
  }
  return S_ISLNK(st.st_mode);
}

FsStatus DiskFs::remove_link(const Path& path) {
  auto link = is_link(path);
  if (!link) return link.error();
  if (!*link) return OsError::custom(kNotALink);
  if (::unlink(path.c_str()) == 0) return {};
  const OsError first = last_os_error();
  if (::rmdir(path.c_str()) == 0) return {};
  return first;
}

FsResult<std::unique_ptr<WatchHandle>> DiskFs::watch(const Path& folder, WatchHandler handler) {
  auto watch = watch_folder(folder, watcher_kind_for(folder), std::move(handler));
  if (!watch) return OsError::custom(watch.error());
  return std::move(watch).value();
}

std::shared_ptr<ProjectFs> make_disk_fs() { return std::make_shared<DiskFs>(); }

}  // namespace vorin
