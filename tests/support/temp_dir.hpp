#pragma once
// A fresh folder under the system's temporary folder, removed with its contents
// when the test ends.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vorin::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view rel) const { return path_ / std::string(rel); }

 private:
  std::filesystem::path path_;
};

// Plain helpers for setting up fixtures (not through the code under test).
void write_file(const std::filesystem::path& path, std::string_view bytes);
std::string read_file(const std::filesystem::path& path);
// write_file, making the missing folders above the file first.
void write_under(const std::filesystem::path& path, std::string_view bytes);

// The temporary files of atomic writes (names ending in ".vorin-tmp") in a folder.
std::vector<std::string> temp_files_in(const std::filesystem::path& folder);
// True when `path` is one of the temporary names of an atomic write of `target`.
bool is_temp_path_for(const std::filesystem::path& path, const std::filesystem::path& target);

}  // namespace vorin::test
