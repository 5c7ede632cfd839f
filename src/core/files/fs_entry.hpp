#pragma once
// One folder entry, as listed, or what a path holds, as looked at.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace vorin {

// Who a file is and when it last changed, as the file system tells it: equal
// stamps taken at two times mean the file was not changed in between, unless a
// change fell within the same tick of its clock as the one before (see
// docs/rescan-reuse.md for when a stamp may be trusted).
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modified_ns = 0;  // since the epoch
  std::int64_t changed_ns = 0;   // the inode's change time, which no program can set back
  bool operator==(const FileStamp&) const = default;
};

struct FsEntry {
  std::string name;  // the entry's own name (UTF-8)
  std::optional<std::chrono::system_clock::time_point> modified;
  std::uint64_t len = 0;  // 0 for a folder
  bool is_dir = false;
  bool is_file = false;   // a regular file; a link, device or socket has neither flag
  std::optional<FileStamp> stamp;  // none where the file system layer keeps none
  std::uint64_t links = 0;  // names the file has (hard links); 0 where the layer keeps no count
  bool operator==(const FsEntry&) const = default;
};

}  // namespace vorin
