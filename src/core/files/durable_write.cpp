/*
 * Drives a FileSink through write and flush steps and stops at the first error; FdSink passes each
 * step to the descriptor helpers.
 */
#include "core/files/durable_write.hpp"

#include "core/files/posix_file.hpp"

namespace vorin {

FsStatus durable_write(FileSink& file, std::string_view bytes) {
  // Exactly 8 MiB still goes in one write; 20 MiB goes as 8, 8 and 4.
  if (bytes.size() > kDurableChunk) {
    while (!bytes.empty()) {
      const std::string_view piece = bytes.substr(0, kDurableChunk);
      if (auto w = file.write(piece); !w) return w;
      if (auto s = file.sync_data(); !s) return s;
      bytes.remove_prefix(piece.size());
    }
  } else if (auto w = file.write(bytes); !w) {
    return w;
  }
  return file.sync_all();
}

FsStatus FdSink::write(std::string_view bytes) { return write_all(fd_, bytes); }
FsStatus FdSink::sync_data() { return vorin::sync_data(fd_); }
FsStatus FdSink::sync_all() { return vorin::sync_all(fd_); }

}  // namespace vorin
