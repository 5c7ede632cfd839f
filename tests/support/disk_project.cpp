/*
 * Gives tests direct access to the project folder through paths relative to it, bypassing the
 * project's own file layer.
 */
#include "support/disk_project.hpp"

#include <algorithm>

namespace vorin::test {

void DiskProject::put(std::string_view rel, std::string_view bytes) const {
  std::filesystem::create_directories(abs(rel).parent_path());
  write_file(abs(rel), bytes);
}

std::string DiskProject::get(std::string_view rel) const { return read_file(abs(rel)); }

bool DiskProject::exists(std::string_view rel) const { return std::filesystem::exists(abs(rel)); }

std::vector<std::string> DiskProject::names_in(std::string_view rel) const {
  std::vector<std::string> names;
  // A missing folder gives an empty list instead of an exception.
  if (!std::filesystem::is_directory(abs(rel))) return names;
  for (const auto& entry : std::filesystem::directory_iterator(abs(rel))) names.push_back(entry.path().filename());
  // Directory iteration has no set order, so sorting makes comparisons stable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace vorin::test
