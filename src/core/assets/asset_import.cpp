/*
 * Loads one file whole into memory, looking at its entry first so that a folder or an oversized
 * file is refused before its bytes are read. Whether the bytes are a picture is not judged here.
 */
#include "core/assets/asset_import.hpp"

#include <cerrno>

#include "core/assets/asset_prepare.hpp"
#include "core/assets/picture_refusal.hpp"

namespace vorin {
namespace {

AppError failure_at(const Path& path, const OsError& error) {
  // Also covers a file deleted between the look and the read.
  if (error.code == ENOENT) return AppError::not_found(path.string());
  return AppError::io(path.string(), error);
}

}  // namespace

Result<ImportedFile> read_imported_file(ProjectFs& fs, const Path& path) {
  auto entry = fs.stat(path);
  if (!entry) return failure_at(path, entry.error());
  // The look can succeed and still find no entry.
  if (!entry.value()) return AppError::not_found(path.string());
  if (entry.value()->is_dir) return picture_refusal_error(PictureRefusal::Folder);
  // A file of exactly the limit passes.
  if (entry.value()->len > kMaxIncomingPictureBytes) return picture_refusal_error(PictureRefusal::TooLarge);
  auto bytes = fs.read_capped(path, kMaxIncomingPictureBytes);
  if (!bytes) return failure_at(path, bytes.error());
  // The file may have grown since it was looked at.
  if (bytes.value().size() > kMaxIncomingPictureBytes) return picture_refusal_error(PictureRefusal::TooLarge);
  ImportedFile file;
  file.name = path.filename().string();
  file.bytes = std::move(bytes).value();
  return file;
}

}  // namespace vorin
