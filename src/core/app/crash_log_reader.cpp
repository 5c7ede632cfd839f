/*
 * Picks the newest well-formed lines out of the crash log. The file is read whole and must be
 * valid UTF-8, then the parser filters its lines and keeps as many from the end as fit the byte
 * limit. A log that can't be opened or read gives none, the same as one without valid lines.
 */
#include "core/app/crash_log_reader.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <regex>
#include <vector>

#include "base/utf8.hpp"

namespace vorin {
namespace {

std::string_view trim_blank(std::string_view s) {
  const char* blanks = " \t\r\n\v\f";
  const auto b = s.find_first_not_of(blanks);
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(blanks);
  return s.substr(b, e - b + 1);
}

}  // namespace

std::optional<std::string> parse_crash_lines(std::string_view text) {
  // The match must cover the whole line, so a line with extra text before or after these fields is
  // dropped rather than shortened.
  static const std::regex pattern(
      "ts=[0-9]+ version=[A-Za-z0-9._-]{1,40} at=(<unknown>|(crates|vorin/src|src)/[A-Za-z0-9_./-]{1,120})"
      ":[0-9]+:[0-9]+ kind=(slice_bounds|unwrap_none|unwrap_err|borrow|arithmetic|assert|unreachable|other)");
  std::vector<std::string_view> kept;
  std::size_t pos = 0;
  while (pos < text.size()) {
    auto end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = trim_blank(line);
    if (!line.empty() && std::regex_match(line.begin(), line.end(), pattern)) kept.push_back(line);
    pos = end + 1;
  }
  if (kept.empty()) return std::nullopt;
  std::size_t total = 0;
  std::size_t first = kept.size();
  while (first > 0) {
    // Counts backwards from the newest line, adding one byte for the line break that joins each
    // older line. With lines of 99 bytes, 40 fit: 99 + 39 * 100 = 3999. The first line that
    // doesn't fit ends the search, so the result has no gaps.
    const std::size_t add = kept[first - 1].size() + (first == kept.size() ? 0 : 1);
    if (total + add > kCrashLinesMaxBytes) break;
    total += add;
    --first;
  }
  // Reached when the newest line alone is over the limit; lines are not cut.
  if (first == kept.size()) return std::nullopt;
  std::string out;
  for (std::size_t i = first; i < kept.size(); ++i) {
    if (i > first) out.push_back('\n');
    out.append(kept[i]);
  }
  return out;
}

std::optional<std::string> read_crash_log(const std::filesystem::path& data_root) {
  const std::string path = (data_root / kCrashLogFileName).string();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buf[8192];
  while (true) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (!is_valid_utf8(text)) return std::nullopt;
  return parse_crash_lines(text);
}

}  // namespace vorin
