#include "core/files/disk_fs.hpp"

#include <dirent.h>
#include <stdio.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "core/files/durable_write.hpp"
#include "core/files/fresh_file.hpp"
#include "core/files/posix_file.hpp"
#include "core/files/sort_names.hpp"
#include "base/utf8.hpp"
#include "core/parallel/parallel_for.hpp"
#include "platform/process/process_ended.hpp"
#include "platform/watch/folder_watch.hpp"

namespace vorin {
namespace {

// A listing stats its entries on several threads from this many entries on, in
// chunks of kStatChunk.
constexpr std::size_t kParallelStatEntries = 512;
constexpr std::size_t kStatChunk = 128;
constexpr std::size_t kListingThreads = 4;
// Files flushed together are flushed on up to this many threads: the device takes the
// flushes at once and merges their writes.
constexpr std::size_t kFlushThreads = 16;

std::uint64_t plus_one_saturating(std::uint64_t max) {
  return max == std::numeric_limits<std::uint64_t>::max() ? max : max + 1;
}

std::int64_t nanoseconds_of(const struct timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + static_cast<std::int64_t>(time.tv_nsec);
}

FileStamp stamp_from_stat(const struct stat& st) {
  FileStamp stamp;
  stamp.device = static_cast<std::uint64_t>(st.st_dev);
  stamp.inode = static_cast<std::uint64_t>(st.st_ino);
  stamp.size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  stamp.modified_ns = nanoseconds_of(st.st_mtim);
  stamp.changed_ns = nanoseconds_of(st.st_ctim);
  return stamp;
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
  e.stamp = stamp_from_stat(st);
  e.links = static_cast<std::uint64_t>(st.st_nlink);
  return e;
}

FsStatus status_of(int rc) {
  if (rc != 0) return last_os_error();
  return {};
}

// A link met where a folder or a file was opened without following links.
OsError link_or(int dir, const char* name, OsError error) {
  if (error.code != ELOOP && error.code != ENOTDIR) return error;
  struct stat st{};
  if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
    return OsError::custom(kLinkInProject);
  }
  return error;
}

// The folder entry `name` of `dir` opened as a folder, never through a link.
FsResult<UniqueFd> open_folder_in(int dir, const char* name) {
  auto folder = open_at(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
  if (!folder) return link_or(dir, name, folder.error());
  return folder;
}

// The folder `relative` ("a/b") below `dir` opened in one call that refuses every link on the
// way (openat2 with RESOLVE_NO_SYMLINKS), the same as opening it a folder at a time with
// O_NOFOLLOW, in one system call instead of one per folder. Nothing where the kernel has no
// openat2 (or a sandbox refuses it): the caller then walks folder by folder.
std::optional<FsResult<UniqueFd>> open_folder_beneath(int dir, const std::string& relative) {
#ifdef SYS_openat2
  struct open_how how{};
  how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
  how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  const long fd = ::syscall(SYS_openat2, dir, relative.c_str(), &how, sizeof how);
  if (fd >= 0) return FsResult<UniqueFd>(UniqueFd(static_cast<int>(fd)));
  const int error = errno;
  if (error == ENOSYS || error == EPERM || error == E2BIG) return std::nullopt;
  if (error == ELOOP) return FsResult<UniqueFd>(OsError::custom(kLinkInProject));
  return FsResult<UniqueFd>(OsError::from_errno(error));
#else
  return std::nullopt;
#endif
}

// The regular file `name` of `dir`, opened without blocking on a FIFO (and without
// following a link unless asked), checked to be a regular file once open, and read
// up to max+1 bytes with the stamp of the opened file.
FsResult<StampedBytes> read_regular_at(int dir, const char* name, std::uint64_t max, bool follow_link) {
  auto file = open_at(dir, name, O_RDONLY | O_NONBLOCK | (follow_link ? 0 : O_NOFOLLOW));
  if (!file) {
    if (file.error().code == ELOOP) return OsError::custom(kNotARegularFile);
    return file.error();
  }
  struct stat opened{};
  if (::fstat(file->get(), &opened) != 0) return last_os_error();
  if (!S_ISREG(opened.st_mode)) return OsError::custom(kNotARegularFile);
  // The size found here sizes the buffer: the file is not asked again.
  const std::uint64_t size = opened.st_size > 0 ? static_cast<std::uint64_t>(opened.st_size) : 0;
  auto bytes = read_up_to(file->get(), plus_one_saturating(max), size);
  if (!bytes) return bytes.error();
  return StampedBytes{std::move(bytes).value(), stamp_from_stat(opened)};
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

// "<pid>-<number>.vorin-tmp" out of a whole temporary name "<file>.<pid>-<number>.vorin-tmp";
// empty when the name has no dot before it.
std::string_view temp_name_tail(std::string_view name) {
  std::string_view stem = name;
  if (stem.ends_with(kTmpSuffix)) stem.remove_suffix(kTmpSuffix.size());
  const auto dot = stem.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

}  // namespace

bool is_ended_writers_temp(std::string_view name) {
  const std::optional<pid_t> writer = temp_writer_pid(temp_name_tail(name));
  return writer && process_has_ended(*writer);
}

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

DiskFs::DiskFs(Path root) : swept_(std::make_shared<SweptFolders>()) {
  root = root.lexically_normal();
  if (!root.has_filename() && root.has_parent_path() && root != root.root_path()) root = root.parent_path();
  root_ = std::move(root);
}

std::shared_ptr<ProjectFs> DiskFs::within_root(const Path& root) { return std::make_shared<DiskFs>(root); }

FsResult<DiskFs::Place> DiskFs::place_of(const Path& path) const {
  if (auto ok = check_path_text(path); !ok) return ok.error();
  Place place;
  place.name = path.native();
  if (!root_) return place;
  auto part = path.begin();
  for (auto r = root_->begin(); r != root_->end(); ++r, ++part) {
    if (part == path.end() || *part != *r) return place;  // not below the root
  }
  std::vector<std::string> parts;
  for (; part != path.end(); ++part) {
    if (part->empty() || *part == ".") continue;
    if (*part == "..") return OsError::from_errno(EINVAL);
    parts.push_back(part->native());
  }
  if (parts.empty()) return place;  // the root itself, which may be a link
  auto folder = open_fd(*root_, O_RDONLY | O_DIRECTORY);
  if (!folder) return folder.error();
  std::string between;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    if (i > 0) between += '/';
    between += parts[i];
  }
  auto beneath = between.empty() ? std::nullopt : open_folder_beneath(folder->get(), between);
  if (beneath) {
    if (!*beneath) return beneath->error();
    *folder = std::move(*beneath).value();
  } else {
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
      auto next = open_folder_in(folder->get(), parts[i].c_str());
      if (!next) return next.error();
      *folder = std::move(next).value();
    }
  }
  place.folder = std::move(folder).value();
  place.dir = place.folder.get();
  place.name = parts.back();
  place.inside = true;
  return place;
}

// Opened without blocking on a FIFO (and without following a link unless asked,
// never below the root), checked to be a regular file once open, and read up to
// max+1 bytes. Anything else is "not a regular file", as if it could not be read.
FsResult<std::string> DiskFs::read_regular_file(const Path& path, std::uint64_t max, bool follow_link) {
  auto read = read_regular_file_stamped(path, max, follow_link);
  if (!read) return read.error();
  return std::move(read.value().bytes);
}

FsResult<StampedBytes> DiskFs::read_regular_stamped(const Path& path, std::uint64_t max) {
  return read_regular_file_stamped(path, max, /*follow_link=*/false);
}

FsResult<StampedBytes> DiskFs::read_regular_file_stamped(const Path& path, std::uint64_t max, bool follow_link) {
  auto place = place_of(path);
  if (!place) return place.error();
  return read_regular_at(place->dir, place->name.c_str(), max, follow_link && !place->inside);
}

std::vector<FsResult<StampedBytes>> DiskFs::read_regular_stamped_in(const Path& folder,
                                                                    const std::vector<std::string>& names,
                                                                    std::uint64_t max) {
  auto place = place_of(folder / "x");  // the folder itself, opened from the root
  if (!place) return ProjectFs::read_regular_stamped_in(folder, names, max);
  if (!place->inside) {
    // Elsewhere a file's path is followed up to its last component: so is the folder's.
    auto opened = open_fd(folder, O_RDONLY | O_DIRECTORY);
    if (!opened) return ProjectFs::read_regular_stamped_in(folder, names, max);
    place->folder = std::move(opened).value();
    place->dir = place->folder.get();
  }
  std::vector<FsResult<StampedBytes>> reads;
  reads.reserve(names.size());
  for (const std::string& name : names) {
    // The folder's path holds no NUL byte: place_of took it.
    const bool one_component = !name.empty() && name != "." && name != ".." &&
                               name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
    if (!one_component) {
      reads.push_back(read_regular_stamped(folder / name, max));  // refused or placed as alone
      continue;
    }
    reads.push_back(read_regular_at(place->dir, name.c_str(), max, /*follow_link=*/false));
  }
  return reads;
}

FsResult<std::string> DiskFs::read(const Path& path) {
  auto bytes = read_regular_capped(path, kWholeFileReadCap);
  if (bytes && bytes->size() > kWholeFileReadCap) return OsError::custom(kFileTooLarge);
  return bytes;
}

FsResult<std::string> DiskFs::read_capped(const Path& path, std::uint64_t max) {
  return read_regular_file(path, max, /*follow_link=*/true);
}

FsResult<std::string> DiskFs::read_regular_capped(const Path& path, std::uint64_t max) {
  return read_regular_file(path, max, /*follow_link=*/false);
}

FsStatus DiskFs::write_fresh(const Path& path, std::string_view bytes, bool private_mode) {
  auto place = place_of(path);
  if (!place) return place.error();
  auto file = create_fresh_file_at(place->dir, place->name.c_str(), private_mode);
  if (!file) return file.error();
  FdSink sink(file->get());
  return durable_write(sink, bytes);
}

FsStatus DiskFs::write_new(const Path& path, std::string_view bytes) { return write_fresh(path, bytes, false); }

FsStatus DiskFs::write_new_unflushed(const Path& path, std::string_view bytes) {
  auto place = place_of(path);
  if (!place) return place.error();
  auto file = create_fresh_file_at(place->dir, place->name.c_str(), false);
  if (!file) return file.error();
  return write_all(file->get(), bytes);
}

FsStatus DiskFs::flush_files(const std::vector<Path>& paths) {
  std::vector<std::optional<OsError>> failed(paths.size());
  parallel_for(paths.size(), std::min(kFlushThreads, std::max<std::size_t>(available_threads(), 1)),
               [&](std::size_t i) {
                 auto place = place_of(paths[i]);
                 if (!place) {
                   failed[i] = place.error();
                   return;
                 }
                 auto file = open_at(place->dir, place->name.c_str(), O_RDONLY | O_NOFOLLOW);
                 if (!file) {
                   failed[i] = file.error();
                   return;
                 }
                 if (auto synced = sync_all(file->get()); !synced) failed[i] = synced.error();
               });
  for (auto& error : failed) {
    if (error) return *error;
  }
  return {};
}

Status DiskFs::write_atomic_private(const Path& path, std::string_view bytes) {
  return write_atomic_with(
      path, bytes, [this](const Path& tmp, std::string_view b) { return write_fresh(tmp, b, true); },
      /*keep_mode=*/false);
}

// Below the root both ends are reached as every other path is, never through a link.
FsStatus DiskFs::exchange(const Path& a, const Path& b) {
  auto first = place_of(a);
  if (!first) return first.error();
  auto second = place_of(b);
  if (!second) return second.error();
  return status_of(
      ::renameat2(first->dir, first->name.c_str(), second->dir, second->name.c_str(), RENAME_EXCHANGE));
}

FsResult<std::optional<unsigned>> DiskFs::file_mode(const Path& path) {
  auto place = place_of(path);
  if (!place) {
    if (place.error().code == ENOENT) return std::optional<unsigned>();
    return place.error();
  }
  struct stat st{};
  if (::fstatat(place->dir, place->name.c_str(), &st, place->inside ? AT_SYMLINK_NOFOLLOW : 0) != 0) {
    if (errno == ENOENT) return std::optional<unsigned>();
    return last_os_error();
  }
  return std::optional<unsigned>(static_cast<unsigned>(st.st_mode) & 07777u);
}

FsResult<std::shared_ptr<HeldLock>> DiskFs::hold_lock(const Path& path) {
  // The lock's folder is opened from the root like any other (a link there is refused)
  // and locked through that handle.
  auto place = place_of(path / "x");
  if (!place) return place.error();
  if (place->inside) return hold_exclusive_lock(std::move(place->folder));
  return hold_exclusive_lock(path);
}

bool DiskFs::swept_before(const Path& folder) const { return swept_ && swept_->contains(folder.native()); }

void DiskFs::remove_stale_temps(const Path& target) {
  remove_stale_temps_with(target, {last_component_name(target) + "."});
}

void DiskFs::remove_stale_temps_of(const Path& folder, const std::vector<std::string>& names) {
  if (names.empty()) return;
  std::vector<std::string> prefixes;
  prefixes.reserve(names.size());
  for (const std::string& name : names) prefixes.push_back(name + ".");
  remove_stale_temps_with(folder / names.front(), prefixes);
}

void DiskFs::remove_stale_temps_with(const Path& beside, const std::vector<std::string>& prefixes) {
  const Path folder = beside.parent_path();
  if (swept_before(folder)) return;
  auto place = place_of(beside);
  if (!place) return;
  // Below the root the first sweep of a folder takes every ended writer's temporaries
  // there, whatever file they were for; elsewhere only the named files'.
  const bool whole_folder = place->inside && swept_;
  auto dir_fd = place->inside ? open_at(place->dir, ".", O_RDONLY | O_DIRECTORY)
                              : open_fd(folder.empty() ? Path(".") : folder, O_RDONLY | O_DIRECTORY);
  if (!dir_fd) return;
  DIR* dir = ::fdopendir(dir_fd->get());
  if (!dir) return;
  dir_fd->release();
  struct Closer {
    DIR* d;
    ~Closer() { ::closedir(d); }
  } closer{dir};
  const auto ended = [](std::optional<pid_t> writer) { return writer && process_has_ended(*writer); };
  for (;;) {
    errno = 0;
    const dirent* item = ::readdir(dir);
    if (!item) break;
    const std::string_view name = item->d_name;
    if (!name.ends_with(kTmpSuffix)) continue;
    const bool stale = whole_folder ? ended(temp_writer_pid(temp_name_tail(name)))
                                    : std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& prefix) {
                                        return name.starts_with(prefix) &&
                                               ended(temp_writer_pid(name.substr(prefix.size())));
                                      });
    if (!stale) continue;
    struct stat st{};
    if (::fstatat(::dirfd(dir), item->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    (void)::unlinkat(::dirfd(dir), item->d_name, 0);
  }
  // A listing cut short by an error leaves the folder to be swept again.
  if (whole_folder && errno == 0) swept_->add(folder.native());
}

FsStatus DiskFs::set_mode(const Path& path, unsigned mode) {
  auto place = place_of(path);
  if (!place) return place.error();
  // Opened without following a link (and without blocking), then changed through the handle.
  auto file = open_at(place->dir, place->name.c_str(), O_RDONLY | O_NONBLOCK | (place->inside ? O_NOFOLLOW : 0));
  if (!file) return file.error();
  return status_of(::fchmod(file->get(), static_cast<mode_t>(mode)));
}

FsStatus DiskFs::rename(const Path& from, const Path& to) {
  auto source = place_of(from);
  if (!source) return source.error();
  auto target = place_of(to);
  if (!target) return target.error();
  return status_of(::renameat(source->dir, source->name.c_str(), target->dir, target->name.c_str()));
}

FsStatus DiskFs::sync_dir(const Path& folder) {
  auto place = place_of(folder);
  if (!place) return place.error();
  auto dir = place->inside ? open_folder_in(place->dir, place->name.c_str())
                           : open_fd(folder, O_RDONLY | O_DIRECTORY);
  if (!dir) return dir.error();
  return sync_all(dir->get());
}

FsStatus DiskFs::make_dirs_inside(const Path& folder) {
  auto place = place_of(folder / "x");  // the folder itself, opened from the root
  if (place) return {};
  if (place.error().code != ENOENT) return place.error();
  // Some folder is missing: made one at a time from the root, never through a link.
  auto current = open_fd(*root_, O_RDONLY | O_DIRECTORY);
  if (!current) return current.error();
  const Path rel = folder.lexically_relative(*root_);
  for (const auto& part : rel) {
    if (part.empty() || part == ".") continue;
    auto next = open_folder_in(current->get(), part.c_str());
    if (!next && next.error().code == ENOENT) {
      if (::mkdirat(current->get(), part.c_str(), 0777) != 0 && errno != EEXIST) return last_os_error();
      next = open_folder_in(current->get(), part.c_str());
    }
    if (!next) return next.error();
    *current = std::move(next).value();
  }
  return {};
}

FsStatus DiskFs::create_dir_all(const Path& folder) {
  auto place = place_of(folder);
  if (!place && place.error().code != ENOENT && place.error().text != kLinkInProject) return place.error();
  if (!place || place->inside) return make_dirs_inside(folder);
  return make_dirs(folder);
}

FsStatus DiskFs::append(const Path& path, std::string_view bytes) {
  auto place = place_of(path);
  if (!place) return place.error();
  auto file = open_at(place->dir, place->name.c_str(),
                      O_WRONLY | O_APPEND | O_CREAT | (place->inside ? O_NOFOLLOW : 0), 0666);
  if (!file) return link_or(place->dir, place->name.c_str(), file.error());
  if (auto w = write_all(file->get(), bytes); !w) return w;
  return sync_all(file->get());
}

namespace {

// A folder opened for listing and the names it holds that are UTF-8, in the order
// the file system gives them, and how many it holds that are not.
class ListedFolder {
 public:
  explicit ListedFolder(DIR* dir) : dir_(dir) {}
  ListedFolder(ListedFolder&& other) noexcept : dir_(std::exchange(other.dir_, nullptr)), names(std::move(other.names)) {}
  ListedFolder(const ListedFolder&) = delete;
  ListedFolder& operator=(const ListedFolder&) = delete;
  ListedFolder& operator=(ListedFolder&&) = delete;
  ~ListedFolder() {
    if (dir_) ::closedir(dir_);
  }
  int fd() const { return ::dirfd(dir_); }

 private:
  DIR* dir_;

 public:
  std::vector<std::string> names;
  std::size_t left_out = 0;
};

FsResult<ListedFolder> list_folder(const DiskFs& disk, const Path& folder) {
  auto place = disk.place_of(folder);
  if (!place) return place.error();
  auto dir_fd = place->inside ? open_folder_in(place->dir, place->name.c_str())
                              : open_fd(folder, O_RDONLY | O_DIRECTORY);
  if (!dir_fd) return dir_fd.error();
  DIR* dir = ::fdopendir(dir_fd->get());
  if (!dir) return last_os_error();
  dir_fd->release();  // owned by `listed` from now on
  ListedFolder listed(dir);
  while (true) {
    errno = 0;
    const dirent* item = ::readdir(dir);
    if (!item) {
      if (errno != 0) return last_os_error();
      break;
    }
    const std::string_view name = item->d_name;
    if (name == "." || name == "..") continue;
    if (!is_valid_utf8(name)) {
      ++listed.left_out;
      continue;
    }
    listed.names.emplace_back(name);
  }
  return listed;
}

// The listed names with the stat of each, in the order of their bytes.
FsResult<std::vector<FsEntry>> entries_of(ListedFolder& listed) {
  std::vector<std::string>& names = listed.names;
  // Names are unique within a folder: sorted first, the entries come out in order.
  sort_names_by_bytes(names);
  // Each entry's stat; a big folder's (a part of a long book) on several threads, as the
  // stats of one folder wait on nothing but the inode cache.
  std::vector<struct stat> stats(names.size());
  std::vector<int> errors(names.size(), 0);
  const int folder_fd = listed.fd();
  auto stat_one = [&](std::size_t i) {
    if (::fstatat(folder_fd, names[i].c_str(), &stats[i], AT_SYMLINK_NOFOLLOW) != 0) errors[i] = errno;
  };
  if (names.size() >= kParallelStatEntries) {
    const std::size_t chunks = (names.size() + kStatChunk - 1) / kStatChunk;
    parallel_for(chunks, kListingThreads, [&](std::size_t chunk) {
      const std::size_t end = std::min(names.size(), (chunk + 1) * kStatChunk);
      for (std::size_t i = chunk * kStatChunk; i < end; ++i) stat_one(i);
    });
  } else {
    for (std::size_t i = 0; i < names.size(); ++i) stat_one(i);
  }
  std::vector<FsEntry> entries;
  entries.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (errors[i] != 0) {
      // A temporary file that vanished while listing.
      if (errors[i] == ENOENT && std::string_view(names[i]).ends_with(kTmpSuffix)) continue;
      return OsError::from_errno(errors[i]);
    }
    entries.push_back(entry_from_stat(std::move(names[i]), stats[i]));
  }
  return entries;
}

}  // namespace

FsResult<std::vector<FsEntry>> DiskFs::list_dir(const Path& folder) {
  auto listed = list_folder(*this, folder);
  if (!listed) return listed.error();
  return entries_of(*listed);
}

FsResult<FolderListing> DiskFs::list_dir_counted(const Path& folder) {
  auto listed = list_folder(*this, folder);
  if (!listed) return listed.error();
  auto entries = entries_of(*listed);
  if (!entries) return entries.error();
  return FolderListing{std::move(*entries), listed->left_out};
}

FsResult<std::vector<std::string>> DiskFs::list_names(const Path& folder) {
  auto names = list_names_unordered(folder);
  if (names) sort_names_by_bytes(*names);
  return names;
}

FsResult<std::vector<std::string>> DiskFs::list_names_unordered(const Path& folder) {
  auto listed = list_folder(*this, folder);
  if (!listed) return listed.error();
  return std::move(listed->names);
}

FsStatus DiskFs::remove_file(const Path& path) {
  auto place = place_of(path);
  if (!place) return place.error();
  return status_of(::unlinkat(place->dir, place->name.c_str(), 0));
}

FsStatus DiskFs::remove_dir(const Path& folder) {
  auto place = place_of(folder);
  if (!place) return place.error();
  return status_of(::unlinkat(place->dir, place->name.c_str(), AT_REMOVEDIR));
}

FsResult<std::optional<FsEntry>> DiskFs::stat(const Path& path) {
  auto place = place_of(path);
  if (!place) {
    if (place.error().code == ENOENT || place.error().text == kLinkInProject) return std::optional<FsEntry>();
    return place.error();
  }
  struct stat st{};
  if (::fstatat(place->dir, place->name.c_str(), &st, place->inside ? AT_SYMLINK_NOFOLLOW : 0) != 0) {
    if (errno == ENOENT) return std::optional<FsEntry>();
    return last_os_error();
  }
  return std::optional<FsEntry>(entry_from_stat(last_component_name(path), st));
}

FsResult<bool> DiskFs::is_link(const Path& path) {
  auto place = place_of(path);
  if (!place) return place.error();
  struct stat st{};
  if (::fstatat(place->dir, place->name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return false;
    return last_os_error();
  }
  return S_ISLNK(st.st_mode);
}

FsStatus DiskFs::remove_link(const Path& path) {
  auto place = place_of(path);
  if (!place) return place.error();
  struct stat st{};
  if (::fstatat(place->dir, place->name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return OsError::custom(kNotALink);
    return last_os_error();
  }
  if (!S_ISLNK(st.st_mode)) return OsError::custom(kNotALink);
  if (::unlinkat(place->dir, place->name.c_str(), 0) == 0) return {};
  const OsError first = last_os_error();
  if (::unlinkat(place->dir, place->name.c_str(), AT_REMOVEDIR) == 0) return {};
  return first;
}

FsResult<std::unique_ptr<WatchHandle>> DiskFs::watch(const Path& folder, WatchHandler handler) {
  auto watch = watch_folder(folder, watcher_kind_for(folder), std::move(handler));
  if (!watch) return OsError::custom(watch.error());
  return std::move(watch).value();
}

std::shared_ptr<ProjectFs> make_disk_fs() { return std::make_shared<DiskFs>(); }

}  // namespace vorin
