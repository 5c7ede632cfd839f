/*
 * Reads and path tests whose doubtful cases come back as plain answers, for the caller to act on.
 */
#include "core/import/import_file_reads.hpp"

namespace vorin {

FsResult<std::optional<std::string>> read_text_fallible(ProjectFs& fs, const Path& path, std::uint64_t cap) {
  auto read = fs.read_regular_capped(path, cap);
  if (!read.ok()) return std::move(read).error();
  std::string bytes = std::move(read).value();
  // A file of exactly `cap` bytes still passes; a longer one is an empty value, not an error.
  if (bytes.size() > cap) return std::optional<std::string>();
  return std::optional<std::string>(std::move(bytes));
}

bool path_crosses_link(ProjectFs& fs, const Path& base, const std::vector<std::string>& components) {
  Path path = base;
  for (const std::string& component : components) {
    path /= component;
    auto link = fs.is_link(path);
    if (!link.ok() || link.value()) return true;
  }
  return false;
}

}  // namespace vorin
