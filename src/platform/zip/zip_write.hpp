#pragma once
// Writing a ZIP archive in memory. Every entry carries the time 1980-01-01
// 00:00 (the earliest the format holds) and the Unix mode 100644, so the same
// entries always give the same bytes; entries keep the given order and carry
// no extra fields.

#include <string>
#include <vector>

#include "base/result.hpp"

namespace vorin {

struct ZipEntry {
  std::string name;     // the path inside the archive, "/" between folders
  std::string bytes;
  bool deflate = true;  // false: stored without compression
};

struct ZipWriteError {
  std::string text;  // the archive library's own words
};

Result<std::string, ZipWriteError> zip_write(const std::vector<ZipEntry>& entries);

}  // namespace vorin
