/*
 * Builds a ZIP archive in a libzip memory source and returns its bytes as a string. Entries are
 * only registered at first; libzip reads and compresses them when the archive is closed, and the
 * finished bytes are then read back from the same source. Error text is copied before the object
 * that owns it is released.
 */
#include "platform/zip/zip_write.hpp"

#include <zip.h>

#include <memory>

namespace vorin {
namespace {

// The day sits in bits 0-4, the month in bits 5-8 and the years since 1980 above them: (0 << 9) |
// (1 << 5) | 1 = 0x21.
constexpr zip_uint16_t kDosDate1980 = 0x0021;  // 1980-01-01
// The upper 16 bits carry the Unix mode, so 0100644 (0x81A4) becomes 0x81A40000.
constexpr zip_uint32_t kRegularFile644 = 0100644u << 16;

struct SourceFree {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using SourceHandle = std::unique_ptr<zip_source_t, SourceFree>;

std::string error_text(zip_error_t* error) {
  std::string text = zip_error_strerror(error);
  zip_error_fini(error);
  return text;
}

std::string archive_error_text(zip_t* archive) { return zip_error_strerror(zip_get_error(archive)); }

// Adds one entry; the bytes must stay alive until the archive is closed.
bool add_entry(zip_t* archive, const ZipEntry& entry) {
  zip_source_t* data = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
  if (!data) return false;
  const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8);
  // Only a successful add passes the source to the archive, so a failed one frees it here.
  if (index < 0) {
    zip_source_free(data);
    return false;
  }
  const auto at = static_cast<zip_uint64_t>(index);
  return zip_set_file_compression(archive, at, entry.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) == 0 &&
         zip_file_set_dostime(archive, at, 0, kDosDate1980, 0) == 0 &&
         zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, kRegularFile644) == 0;
}

Result<std::string, ZipWriteError> read_all(zip_source_t* source) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_source_stat(source, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
    return ZipWriteError{zip_error_strerror(zip_source_error(source))};
  // Sized from the source's own stat, so one read must fill it; a short count is treated as a
  // failure.
  std::string bytes(static_cast<std::size_t>(stat.size), '\0');
  if (zip_source_open(source) != 0) return ZipWriteError{zip_error_strerror(zip_source_error(source))};
  const zip_int64_t read = zip_source_read(source, bytes.data(), bytes.size());
  zip_source_close(source);
  if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size)
    return ZipWriteError{"the archive could not be read back from memory"};
  return bytes;
}

}  // namespace

Result<std::string, ZipWriteError> zip_write(const std::vector<ZipEntry>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  SourceHandle memory(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!memory) return ZipWriteError{error_text(&error)};
  zip_t* archive = zip_open_from_source(memory.get(), ZIP_TRUNCATE, &error);
  if (!archive) return ZipWriteError{error_text(&error)};
  zip_source_keep(memory.get());  // the archive drops its hold when closed; the bytes stay ours

  for (const ZipEntry& entry : entries) {
    if (!add_entry(archive, entry)) {
      std::string text = archive_error_text(archive);
      zip_discard(archive);
      return ZipWriteError{std::move(text)};
    }
  }
  // A failed close leaves the archive open: its error can still be read, and it must then be
  // discarded.
  if (zip_close(archive) != 0) {
    std::string text = archive_error_text(archive);
    zip_discard(archive);
    return ZipWriteError{std::move(text)};
  }
  zip_error_fini(&error);
  return read_all(memory.get());
}

}  // namespace vorin
