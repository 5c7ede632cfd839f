// Build-time tool: writes the front end's TypeScript records, command contracts
// and event payloads from the C++ declarations, or checks that the committed
// files match them.
//
//   vorin-gen-frontend-types --write <folder>   writes records.ts, commands.ts and events.ts
//   vorin-gen-frontend-types --check <folder>   exit 1, with the first difference of
//                                               each file, when they do not match

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "file_difference.hpp"
#include "frontend_type_files.hpp"

namespace fs = std::filesystem;
using namespace vorin;

namespace {

std::optional<std::string> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Through a temporary beside the file and a rename, so a reader never sees half a file.
bool write_file(const fs::path& path, const std::string& text) {
  const fs::path temporary = path.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!(out << text) || !out.flush()) return false;
  }
  std::error_code error;
  fs::rename(temporary, path, error);
  return !error;
}

int usage() {
  std::cerr << "usage: vorin-gen-frontend-types --write <folder> | --check <folder>\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return usage();
  const std::string_view mode = argv[1];
  if (mode != "--write" && mode != "--check") return usage();
  const fs::path folder = argv[2];

  auto files = frontend_type_files();
  if (!files) {
    std::cerr << "vorin-gen-frontend-types: the types cannot be declared:\n" << files.error() << "\n";
    return 1;
  }

  if (mode == "--write") {
    std::error_code error;
    fs::create_directories(folder, error);
    for (const GeneratedFile& file : *files) {
      if (!write_file(folder / file.name, file.text)) {
        std::cerr << "vorin-gen-frontend-types: cannot write " << (folder / file.name).string() << "\n";
        return 1;
      }
      std::cout << "wrote " << (folder / file.name).string() << "\n";
    }
    return 0;
  }

  bool stale = false;
  for (const GeneratedFile& file : *files) {
    const fs::path path = folder / file.name;
    const auto committed = read_file(path);
    if (!committed) {
      std::cerr << path.string() << " is missing\n";
      stale = true;
      continue;
    }
    const auto difference = first_difference(*committed, file.text);
    if (!difference) continue;
    std::cerr << path.string() << " does not match the C++ declarations (" << *difference << ")\n";
    stale = true;
  }
  if (stale) {
    std::cerr << "The front end's generated types are out of date; refresh them with " << kRefreshCommand
              << " and commit the result.\n";
    return 1;
  }
  return 0;
}
