/*
 * Watches a folder tree through inotify and passes what the kernel reports to a sink. The start
 * call opens the two descriptors, adds the watches on the caller's thread and then launches the
 * watcher's thread. That thread waits in run, drains the queue and lets handle_buffer turn records
 * into events, adding or dropping watches as folders come and go. The map from watch descriptor to
 * folder has no lock, because it is filled before the thread starts and afterwards used by that
 * thread alone.
 */
#include "platform/watch/inotify_watcher.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

namespace vorin {
namespace {

// IN_ONLYDIR makes adding a watch fail with ENOTDIR once a file has taken the folder's place, a
// case add_tree tolerates below the root.
constexpr std::uint32_t kFolderMask = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM |
                                      IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

std::string errno_text(int code, const std::filesystem::path& path) {
  return OsError::from_errno(code).text + " about " + path.string();
}

// The prefix must end at a slash: with dir "/a/b", "/a/b/c" has one at position 4 and matches,
// "/a/bc" does not.
bool is_under(const std::filesystem::path& path, const std::filesystem::path& dir) {
  const std::string& p = path.native();
  const std::string& d = dir.native();
  return p == d || (p.size() > d.size() && p.compare(0, d.size(), d) == 0 && p[d.size()] == '/');
}

}  // namespace

Result<std::unique_ptr<InotifyWatcher>, std::string> InotifyWatcher::start(const std::filesystem::path& root,
                                                                             WatchSink& sink) {
  const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) return errno_text(errno, root);
  const int stop = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (stop < 0) {
    // Saved first, since close may overwrite errno.
    const int e = errno;
    close(fd);
    return errno_text(e, root);
  }
  std::unique_ptr<InotifyWatcher> watcher(new InotifyWatcher(root, sink, fd, stop));
  // If this fails, the destructor closes both descriptors; there is no thread to join yet.
  auto added = watcher->add_tree(root, true, false);
  if (!added) return added.error().os_error().text;
  watcher->thread_ = std::thread([w = watcher.get()] { w->run(); });
  return watcher;
}

InotifyWatcher::InotifyWatcher(std::filesystem::path root, WatchSink& sink, int inotify_fd, int stop_fd)
    : root_(std::move(root)), sink_(sink), inotify_fd_(inotify_fd), stop_fd_(stop_fd) {}

InotifyWatcher::~InotifyWatcher() {
  if (thread_.joinable()) {
    const std::uint64_t one = 1;
    // Makes stop_fd_ readable, which ends the poll in run. The descriptors are closed only after
    // the join, because the thread uses them until then.
    while (write(stop_fd_, &one, sizeof one) < 0 && errno == EINTR) {
    }
    thread_.join();
  }
  close(inotify_fd_);
  close(stop_fd_);
}

Status InotifyWatcher::add_tree(const std::filesystem::path& dir, bool is_root, bool report) {
  const std::uint32_t mask = is_root ? kFolderMask : (kFolderMask | IN_DONT_FOLLOW);
  // The watch is set before the folder is listed, so an entry appearing in between is not lost,
  // though it may be seen both in the listing and as an event.
  const int wd = inotify_add_watch(inotify_fd_, dir.c_str(), mask);
  if (wd < 0) {
    const int e = errno;
    // A folder that vanished or turned into something else meanwhile is no failure.
    if (!is_root && (e == ENOENT || e == ENOTDIR)) return {};
    return AppError::io(dir.string(), OsError::custom(errno_text(e, dir)));
  }
  dirs_[wd] = dir;

  DIR* listing = opendir(dir.c_str());
  if (!listing) {
    const int e = errno;
    if (!is_root && (e == ENOENT || e == ENOTDIR)) return {};
    return AppError::io(dir.string(), OsError::custom(errno_text(e, dir)));
  }
  // Subfolders are collected so that the listing can be closed before recursing; otherwise each
  // level of depth would hold a descriptor open.
  std::vector<std::filesystem::path> folders;
  while (dirent* entry = readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::filesystem::path child = dir / entry->d_name;
    if (report) sink_.event(FsEventKind::Create, child);
    bool is_dir = entry->d_type == DT_DIR;
    // Some file systems leave d_type unknown; lstat then decides without following a link.
    if (entry->d_type == DT_UNKNOWN) {
      struct stat st{};
      is_dir = lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    if (is_dir) folders.push_back(child);
  }
  closedir(listing);
  for (const auto& folder : folders) {
    auto added = add_tree(folder, false, report);
    if (!added) return added;
  }
  return {};
}

// Used for a folder moved away: inotify watches stay with the moved folder and would keep
// reporting under its old path.
void InotifyWatcher::drop_tree(const std::filesystem::path& dir) {
  for (auto it = dirs_.begin(); it != dirs_.end();) {
    if (is_under(it->second, dir)) {
      inotify_rm_watch(inotify_fd_, it->first);
      it = dirs_.erase(it);
    } else {
      ++it;
    }
  }
}

void InotifyWatcher::run() {
  alignas(inotify_event) char buffer[64 * 1024];
  pollfd fds[2] = {{inotify_fd_, POLLIN, 0}, {stop_fd_, POLLIN, 0}};
  while (true) {
    const int ready = poll(fds, 2, -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      sink_.error(errno_text(errno, root_));
      return;
    }
    // Checked before the event queue, so a stop request wins over pending events.
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    while (true) {
      const ssize_t got = read(inotify_fd_, buffer, sizeof buffer);
      if (got < 0) {
        if (errno == EINTR) continue;
        if (errno != EAGAIN) sink_.error(errno_text(errno, root_));
        break;
      }
      if (got == 0) break;
      handle_buffer(buffer, static_cast<std::size_t>(got));
    }
  }
}

void InotifyWatcher::handle_buffer(const char* data, std::size_t size) {
  std::size_t offset = 0;
  while (offset + sizeof(inotify_event) <= size) {
    const auto* ev = reinterpret_cast<const inotify_event*>(data + offset);
    // Advanced before the first continue; len covers the name with its padding.
    offset += sizeof(inotify_event) + ev->len;
    if (ev->mask & IN_Q_OVERFLOW) {
      // An overflow record belongs to no watch, so it is handled before the lookup.
      sink_.event(FsEventKind::Rescan, root_);
      continue;
    }
    const auto found = dirs_.find(ev->wd);
    // Records still queued for a watch that drop_tree removed end here.
    if (found == dirs_.end()) continue;
    if (ev->mask & IN_IGNORED) {
      // The kernel has already removed this watch, so only the map entry is left.
      dirs_.erase(found);
      continue;
    }
    const std::filesystem::path dir = found->second;
    const bool named = ev->len > 0 && ev->name[0] != '\0';
    const std::filesystem::path path = named ? dir / ev->name : dir;
    const bool is_dir = ev->mask & IN_ISDIR;

    if (ev->mask & (IN_CREATE | IN_MOVED_TO)) {
      sink_.event(FsEventKind::Create, path);
      if (is_dir) {
        auto added = add_tree(path, false, true);
        if (!added) sink_.error(added.error().os_error().text);
      }
    } else if (ev->mask & (IN_DELETE | IN_MOVED_FROM)) {
      sink_.event(FsEventKind::Remove, path);
      // A deleted folder needs no drop_tree, since IN_IGNORED follows for its watch.
      if (is_dir && (ev->mask & IN_MOVED_FROM)) drop_tree(path);
    } else if (ev->mask & (IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB)) {
      sink_.event(FsEventKind::Modify, path);
    } else if (ev->mask & (IN_DELETE_SELF | IN_MOVE_SELF)) {
      // Folders below the root are reported by their parent's events.
      if (path == root_) sink_.event(FsEventKind::Remove, root_);
    }
  }
}

}  // namespace vorin
