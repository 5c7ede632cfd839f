#pragma once
// One folder entry, as listed, or what a path holds, as looked at.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace vorin {

struct FsEntry {
  std::string name;  // the entry's own name (UTF-8)
  std::optional<std::chrono::system_clock::time_point> modified;
  std::uint64_t len = 0;  // 0 for a folder
  bool is_dir = false;
  bool is_file = false;   // a regular file; a link, device or socket has neither flag
  bool operator==(const FsEntry&) const = default;
};

}  // namespace vorin
