// The ".scrivx" reader on arbitrary project files: nothing may crash, and a
// project file that reads gives label and status lists that start with the
// new project's own ids.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/files/disk_fs.hpp"
#include "core/import/scrivener_import.hpp"

namespace {

const std::filesystem::path& fuzz_project() {
  static const std::filesystem::path project = [] {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("vorin-scrivx-fuzz-" + std::to_string(::getpid())) / "Fuzz.scriv";
    std::filesystem::create_directories(dir / "Files" / "Data" / "A");
    std::ofstream(dir / "Files" / "Data" / "A" / "content.rtf") << "{\\rtf1 text}";
    return dir;
  }();
  return project;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorin;
  const auto& project = fuzz_project();
  {
    std::ofstream out(project / "P.scrivx", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  static const auto fs = make_disk_fs();
  auto tree = read_scrivx(*fs, ScrivenerLocation{project, project / "P.scrivx"}, nullptr);
  if (!tree.ok()) return 0;
  if (!tree->labels || tree->labels->size() < 3 || tree->labels->at(0).id != "scene") __builtin_trap();
  if (!tree->statuses || tree->statuses->size() < 4 || tree->statuses->at(0).id != "todo") __builtin_trap();
  return 0;
}
