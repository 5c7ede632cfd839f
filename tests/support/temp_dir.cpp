/*
 * Makes and removes a unique folder for a TempDir, and reads and writes whole files as raw bytes.
 * The last two functions recognise the names of temporary files, one by listing a folder without
 * its subfolders, the other by comparing a path with its target.
 */
#include "support/temp_dir.hpp"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vorin::test {

TempDir::TempDir() {
  // mkdtemp replaces the six X in place, so it needs a writable string, and pattern holds the real
  // name afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "vorin-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // This overload reports a failed removal through its argument; an exception leaving the
  // destructor would end the program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void write_file(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void write_under(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  write_file(path, bytes);
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> temp_files_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".vorin-tmp")) names.push_back(name);
  }
  return names;
}

bool is_temp_path_for(const std::filesystem::path& path, const std::filesystem::path& target) {
  const std::string text = path.string();
  const std::string prefix = target.string() + ".";
  // The suffix has 10 characters, so at least one more must stand before it: for the target
  // "a.txt", "a.txt.1.vorin-tmp" (17 > 16) matches and "a.txt.vorin-tmp" (15) does not.
  return text.starts_with(prefix) && text.ends_with(".vorin-tmp") && text.size() > prefix.size() + 10;
}

}  // namespace vorin::test
