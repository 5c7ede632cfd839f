/*
 * Reads a file whole and refuses it when it is larger than a cap. The size decision sits in
 * within_cap, which works on a read already made, so a single read and one file out of a batch are
 * judged and logged alike. read_within_cap makes the capped read and passes it straight there. The
 * project-relative form resolves the path first, reads through read_within_cap, and then turns the
 * file layer's error codes into none, busy or io.
 */
#include "core/files/read_within_cap.hpp"

#include <cerrno>

#include "base/log_line.hpp"
#include "core/files/project_files.hpp"

namespace vorin {

FsResult<std::string> read_within_cap(ProjectFs& fs, const Path& path, std::uint64_t cap) {
  // The layer may return one byte more than the cap, and that byte tells a full file from one that
  // is too large. With a cap of 100, a 100-byte file comes back whole and passes, while a
  // 5000-byte file comes back as 101 bytes and is refused. The same cap must go to both calls.
  return within_cap(fs.read_regular_capped(path, cap), path, cap);
}

// `bytes` must come from a read whose limit was this same cap. A read stopped at a smaller limit
// would pass here as a complete file although its end was cut off.
FsResult<std::string> within_cap(FsResult<std::string> bytes, const Path& path, std::uint64_t cap) {
  // A failed read goes back unchanged and is not logged here, so the caller can still tell ENOENT
  // from EBUSY by its code.
  if (!bytes) return bytes;
  if (bytes->size() > cap) {
    // The message gives the cap and not the file's size, which is unknown here: the read stopped
    // just past the cap.
    log_line(path.string() + ": larger than " + std::to_string(cap) + " bytes, left out");
    return OsError::custom(kFileTooLarge);
  }
  return bytes;
}

// Failure and absence are answered on two levels: the Result holds an error, the optional inside
// it says whether the file exists. An empty file is a present, empty string and not none, so
// callers must test the optional and not the text's length.
Result<std::optional<std::string>> project_files_read_within_cap_opt(const ProjectFiles& files, std::string_view rel,
                                                                     std::uint64_t cap) {
  // A path that cannot be resolved ends the call here with the resolver's own error, before the
  // disk is read.
  const Path abs = TRY(project_files_resolve(files, rel));
  auto bytes = read_within_cap(*files.fs, abs, cap);
  if (bytes) return std::optional<std::string>(std::move(bytes).value());
  // A missing file is an ordinary answer, not an error. On POSIX systems ENOENT also stands for a
  // missing folder on the way to the file, so that case answers none too.
  if (bytes.error().code == ENOENT) return std::optional<std::string>();
  // Busy is split off before the general io error so that a caller can treat a file held for the
  // moment differently from one that cannot be read.
  if (bytes.error().code == EBUSY) return AppError::busy(abs.string());
  return AppError::io(abs.string(), bytes.error());
}

}  // namespace vorin
