#include "core/files/held_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <utility>

#include "core/files/posix_file.hpp"

namespace vorin {
namespace {

using FileKey = std::pair<dev_t, ino_t>;

// A lock this process holds: the descriptor that holds it (closing it releases
// the lock) and the number of holders.
struct HeldFile {
  UniqueFd fd;
  int holders = 0;
};

std::mutex held_mutex;

// Never destroyed: a holder that lives until the process exits (an open project
// kept in a static) releases its lock after every static made before it is gone.
std::map<FileKey, HeldFile>& held_files() {
  static auto* files = new std::map<FileKey, HeldFile>();
  return *files;
}

class FlockHolder final : public HeldLock {
 public:
  explicit FlockHolder(FileKey key) : key_(key) {}
  ~FlockHolder() override {
    std::lock_guard lock(held_mutex);
    auto& files = held_files();
    if (auto found = files.find(key_); found != files.end() && --found->second.holders == 0) files.erase(found);
  }

 private:
  FileKey key_;
};

}  // namespace

FsResult<std::shared_ptr<HeldLock>> hold_exclusive_lock(const std::filesystem::path& path) {
  auto fd = open_fd(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (!fd) return fd.error();
  return hold_exclusive_lock(std::move(fd).value());
}

FsResult<std::shared_ptr<HeldLock>> hold_exclusive_lock(UniqueFd fd) {
  struct stat st{};
  if (::fstat(fd.get(), &st) != 0) return last_os_error();
  const FileKey key{st.st_dev, st.st_ino};
  std::lock_guard lock(held_mutex);
  auto& files = held_files();
  if (auto found = files.find(key); found != files.end()) {
    ++found->second.holders;
    return std::shared_ptr<HeldLock>(std::make_shared<FlockHolder>(key));
  }
  int rc = 0;
  do {
    rc = ::flock(fd.get(), LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) return last_os_error();
  files[key] = HeldFile{std::move(fd), 1};
  return std::shared_ptr<HeldLock>(std::make_shared<FlockHolder>(key));
}

}  // namespace vorin
