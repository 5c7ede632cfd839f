#pragma once
// Writing bytes into an open file so that they are on disk when it returns.
// Large contents go in 8 MiB pieces with a data flush after each, so the amount
// of unflushed data stays bounded; a full flush ends every write.

#include <cstdint>
#include <string_view>

#include "core/files/fs_result.hpp"

namespace vorin {

inline constexpr std::size_t kDurableChunk = 8 * 1024 * 1024;

// The file a durable write goes into.
class FileSink {
 public:
  virtual ~FileSink() = default;
  virtual FsStatus write(std::string_view bytes) = 0;  // all of them
  virtual FsStatus sync_data() = 0;                    // data only (fdatasync)
  virtual FsStatus sync_all() = 0;                     // data and metadata (fsync)
};

// The first failing write or flush ends the write with its error.
FsStatus durable_write(FileSink& file, std::string_view bytes);

// A FileSink over an open descriptor (not owned).
class FdSink final : public FileSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  FsStatus write(std::string_view bytes) override;
  FsStatus sync_data() override;
  FsStatus sync_all() override;

 private:
  int fd_;
};

}  // namespace vorin
