/*
 * Formats crash records and keeps them in a log of limited size. The formatting functions work on
 * strings, while the append path uses fixed buffers and system calls so that a signal handler can
 * use it. An append reads the old log into one static buffer, adds the line, drops the oldest text
 * and renames a temporary file over the log. The buffer is shared by the whole process, and
 * append_lock guards it.
 */
#include "shell/logic/crash_log.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "base/utf8.hpp"
#include "core/app/crash_log_reader.hpp"

namespace vorin {
namespace {

bool version_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '-';
}

// Appends serialise through this flag; taking it never waits.
std::atomic_flag append_lock = ATOMIC_FLAG_INIT;
// The file text and the new line; only touched while holding the lock.
constexpr std::size_t kReadCap = 3 * kCrashLogMaxBytes;
// The 8192 bytes beyond kReadCap are the longest line accepted; read_existing fills at most
// kReadCap, so the new line fits behind it.
char append_buffer[kReadCap + 8192];

// Creates each level in turn by ending the path early at every slash: "/a/b" tries "/a", then
// "/a/b". Results are ignored, since an existing folder also reports an error and a missing one
// shows up when the temporary file is opened.
void make_folders(const char* folder) {
  char path[sizeof(CrashLogPaths::folder)];
  const std::size_t n = std::strlen(folder);
  if (n == 0 || n >= sizeof path) return;
  std::memcpy(path, folder, n + 1);
  for (std::size_t i = 1; i <= n; ++i) {
    if (path[i] == '/' || path[i] == '\0') {
      const char saved = path[i];
      path[i] = '\0';
      ::mkdir(path, 0700);
      path[i] = saved;
    }
  }
}

// Returns the number of bytes placed in buf. A missing, unreadable or non-UTF-8 log counts as
// empty, so the next append starts it afresh.
std::size_t read_existing(const char* log, char* buf, std::size_t cap) {
  const int fd = ::open(log, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat st {};
  std::size_t got = 0;
  bool ok = ::fstat(fd, &st) == 0;
  off_t offset = 0;
  bool cut = false;
  // Only the end of an oversized log is read: with a cap of 49,152, a file of 60,000 bytes is read
  // from offset 10,848.
  if (ok && static_cast<std::size_t>(st.st_size) > cap) {
    offset = st.st_size - static_cast<off_t>(cap);
    cut = true;
  }
  while (ok && got < cap) {
    const ssize_t n = ::pread(fd, buf + got, cap - got, offset + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (!ok) return 0;
  std::size_t start = 0;
  // The cut can land inside a character; its leftover continuation bytes are dropped, or the check
  // below would reject the whole text.
  if (cut)
    while (start < got && (static_cast<unsigned char>(buf[start]) & 0xC0) == 0x80) ++start;
  if (!is_valid_utf8(std::string_view(buf + start, got - start))) return 0;
  if (start > 0) std::memmove(buf, buf + start, got - start);
  return got - start;
}

// Continues after short writes and interrupted calls; a write that makes no progress counts as
// failure.
bool write_all(int fd, const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string short_source_path(std::string_view file, std::uint32_t line, std::uint32_t column) {
  std::string path(file);
  for (char& c : path)
    if (c == '\\') c = '/';
  const std::string tail = ":" + std::to_string(line) + ":" + std::to_string(column);
  // The order of the markers decides, not their place in the path. With "vorin/src/" tried before
  // "src/", "/x/vorin/src/a.cpp" at 3, 7 gives "vorin/src/a.cpp:3:7".
  for (const std::string_view marker : {std::string_view("crates/"), kSourceRootMarker, std::string_view("src/")}) {
    const auto at = path.find(marker);
    if (at == std::string::npos) continue;
    std::string_view rest = std::string_view(path).substr(at);
    std::size_t pos = 0;
    for (int chars = 0; chars < 120 && pos < rest.size(); ++chars) {
      char32_t cp;
      const std::size_t n = decode_utf8(rest, pos, cp);
      // A result of 0 is counted as one byte, so the loop always moves on.
      pos += n == 0 ? 1 : n;
    }
    return std::string(rest.substr(0, pos)) + tail;
  }
  return "<unknown>" + tail;
}

std::string_view classify_crash(std::string_view message) {
  static constexpr std::pair<std::string_view, std::string_view> kFragments[] = {
      {"char boundary", "slice_bounds"},
      {"index out of bounds", "slice_bounds"},
      {"slice index", "slice_bounds"},
      {"range end index", "slice_bounds"},
      {"range start index", "slice_bounds"},
      {"bad optional access", "unwrap_none"},
      {"wrong index for variant", "unwrap_err"},
      {"already borrowed", "borrow"},
      {"already mutably borrowed", "borrow"},
      {"overflow", "arithmetic"},
      {"divide by zero", "arithmetic"},
      {"assertion failed", "assert"},
      {"assertion `", "assert"},
      {"unreachable", "unreachable"},
      {"not yet implemented", "unreachable"},
  };
  // The first fragment in table order wins: "slice index overflow" gives "slice_bounds", because
  // "slice index" stands before "overflow".
  for (const auto& [fragment, kind] : kFragments)
    if (message.find(fragment) != std::string_view::npos) return kind;
  return "other";
}

std::string clean_crash_version(std::string_view version) {
  std::string out;
  for (const char c : version) {
    // Counts the characters kept, not those read.
    if (out.size() == 40) break;
    if (version_char(c)) out.push_back(c);
  }
  return out.empty() ? std::string("unknown") : out;
}

std::string format_crash_line(std::uint64_t ts, std::string_view version, std::string_view at,
                              std::string_view kind) {
  // An empty kind, or one with characters outside a-z and "_", becomes "other", so it cannot break
  // the one-line record. The location is written unchecked, so callers must pass it without line
  // feeds.
  bool kind_ok = !kind.empty();
  for (const char c : kind)
    if (!((c >= 'a' && c <= 'z') || c == '_')) kind_ok = false;
  std::string line = "ts=" + std::to_string(ts) + " version=" + clean_crash_version(version) + " at=";
  line.append(at);
  line.append(" kind=");
  line.append(kind_ok ? kind : std::string_view("other"));
  line.push_back('\n');
  return line;
}

std::size_t crash_log_keep_from(const char* text, std::size_t size) {
  if (size <= kCrashLogMaxBytes) return 0;
  // With 16,484 bytes the cut starts at 100; if the next line feed is at 150, the text is kept
  // from 151, a whole line. Without a line feed the cut stays at the character boundary.
  std::size_t start = size - kCrashLogMaxBytes;
  while (start < size && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) ++start;
  const void* newline = std::memchr(text + start, '\n', size - start);
  if (newline != nullptr) start = static_cast<std::size_t>(static_cast<const char*>(newline) - text) + 1;
  return start;
}

bool make_crash_log_paths(const std::filesystem::path& data_root, CrashLogPaths& out) {
  const std::string folder = data_root.string();
  // Clearing first and setting usable last means that each early return leaves paths which
  // append_crash_log_raw refuses.
  out = CrashLogPaths{};
  if (folder.empty() || folder.size() >= sizeof out.folder) return false;
  std::memcpy(out.folder, folder.c_str(), folder.size() + 1);
  const std::string log = (data_root / kCrashLogFileName).string();
  const std::string temp = (data_root / (std::string(kCrashLogFileName) + ".tmp")).string();
  if (log.size() >= sizeof out.log || temp.size() >= sizeof out.temp) return false;
  std::memcpy(out.log, log.c_str(), log.size() + 1);
  std::memcpy(out.temp, temp.c_str(), temp.size() + 1);
  out.usable = true;
  return true;
}

void append_crash_log_raw(const CrashLogPaths& paths, const char* line, std::size_t length) {
  if (!paths.usable || length > sizeof append_buffer - kReadCap) return;
  // Waiting here could hang for good: a signal may interrupt the very thread that holds the lock.
  if (append_lock.test_and_set(std::memory_order_acquire)) return;
  make_folders(paths.folder);
  std::size_t size = read_existing(paths.log, append_buffer, kReadCap);
  std::memcpy(append_buffer + size, line, length);
  size += length;
  const std::size_t start = crash_log_keep_from(append_buffer, size);
  const int fd = ::open(paths.temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd >= 0) {
    // The data is flushed before the rename, so the log's name never moves to text that is not yet
    // written out. On failure the old log stays and the temporary file is removed.
    const bool written = write_all(fd, append_buffer + start, size - start) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(paths.temp, paths.log) != 0) ::unlink(paths.temp);
  }
  append_lock.clear(std::memory_order_release);
}

void append_crash_log(const std::filesystem::path& data_root, std::string_view line) {
  CrashLogPaths paths;
  if (!make_crash_log_paths(data_root, paths)) return;
  append_crash_log_raw(paths, line.data(), line.size());
}

}  // namespace vorin
