/*
 * Pulls one member out of a ZIP archive that the caller already holds in memory, using libzip. The
 * order is fixed: wrap the bytes in a source, open it read-only, locate the name, check the
 * declared size against the cap, then inflate in chunks. The two deleters release the open handles
 * on early returns.
 */
#include "platform/zip/zip_read.hpp"

#include <zip.h>

#include <algorithm>
#include <memory>

namespace vorin {
namespace {

struct ArchiveDiscard {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct MemberClose {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

Result<ZipMember, ZipReadFailure> zip_read_member(std::string_view archive, const std::string& name,
                                                  std::uint64_t cap) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 leaves the buffer with the caller: libzip reads straight from `archive`, so those bytes
  // must outlive the opened handle.
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  if (!source) {
    zip_error_fini(&error);
    return ZipReadFailure::not_an_archive;
  }
  std::unique_ptr<zip_t, ArchiveDiscard> opened(zip_open_from_source(source, ZIP_RDONLY, &error));
  zip_error_fini(&error);
  if (!opened) {
    // A failed open leaves the source with the caller; after a successful one zip_discard releases
    // it.
    zip_source_free(source);
    return ZipReadFailure::not_an_archive;
  }
  // No ZIP_FL_NODIR and no ZIP_FL_NOCASE: "a/thesaurus.json" is not "thesaurus.json".
  const zip_int64_t index = zip_name_locate(opened.get(), name.c_str(), ZIP_FL_ENC_RAW);
  if (index < 0) return ZipReadFailure::missing;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(opened.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
      !(stat.valid & ZIP_STAT_SIZE)) {
    return ZipReadFailure::unreadable;
  }
  if (stat.size > cap) return ZipReadFailure::too_large;
  std::unique_ptr<zip_file_t, MemberClose> file(zip_fopen_index(opened.get(), static_cast<zip_uint64_t>(index), 0));
  if (!file) return ZipReadFailure::unreadable;
  ZipMember member;
  member.declared_size = stat.size;
  member.bytes.reserve(static_cast<std::size_t>(stat.size));
  // One byte over the cap is enough to show an overrun: with a cap of 10, reading stops at 11
  // bytes.
  const std::uint64_t limit = cap + 1;
  char chunk[65536];
  while (member.bytes.size() < limit) {
    const std::uint64_t want = std::min<std::uint64_t>(sizeof chunk, limit - member.bytes.size());
    const zip_int64_t got = zip_fread(file.get(), chunk, want);
    if (got < 0) return ZipReadFailure::unreadable;
    if (got == 0) break;
    member.bytes.append(chunk, static_cast<std::size_t>(got));
  }
  return member;
}

}  // namespace vorin
