#pragma once
// A project folder on disk in a fresh temporary folder, reached through
// ProjectFiles over the real disk, with plain helpers for fixtures.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/disk_fs.hpp"
#include "core/files/project_files.hpp"
#include "support/temp_dir.hpp"

namespace vorin::test {

struct DiskProject {
  TempDir dir;
  ProjectFiles files = project_files_new(std::make_shared<DiskFs>(), dir.path());

  std::filesystem::path abs(std::string_view rel) const { return dir / rel; }
  // Writes the file, making its folders.
  void put(std::string_view rel, std::string_view bytes) const;
  std::string get(std::string_view rel) const;
  bool exists(std::string_view rel) const;
  // The names in a folder, sorted.
  std::vector<std::string> names_in(std::string_view rel) const;
};

}  // namespace vorin::test
