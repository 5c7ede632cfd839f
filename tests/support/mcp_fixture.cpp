#include "support/mcp_fixture.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace vorin::test {

namespace fs = std::filesystem;

fs::path copy_mcp_fixture(const TempDir& dir) {
  const fs::path target = dir / "project";
  fs::copy(fs::path(VORIN_TEST_DATA_DIR) / "mcp-fixture", target, fs::copy_options::recursive);
  return target;
}

std::string tree_fingerprint(const fs::path& folder) {
  std::vector<std::string> lines;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path& path = it->path();
    struct stat info{};
    ::lstat(path.c_str(), &info);
    std::string line = fs::relative(path, folder).string() + " mode=" + std::to_string(info.st_mode) +
                       " size=" + std::to_string(info.st_size) + " ctime=" + std::to_string(info.st_ctim.tv_sec) +
                       "." + std::to_string(info.st_ctim.tv_nsec);
    if (S_ISLNK(info.st_mode)) line += " -> " + fs::read_symlink(path).string();
    if (S_ISREG(info.st_mode)) line += " " + read_file(path);
    lines.push_back(std::move(line));
  }
  std::sort(lines.begin(), lines.end());
  std::string all;
  for (const auto& line : lines) all += line + "\n";
  return all;
}

}  // namespace vorin::test
