/*
 * Prepares each distinct picture once, looking it up by a hash of the bytes as they came in,
 * before preparation.
 */
#include "core/import/import_pictures.hpp"

#include "core/assets/asset_prepare.hpp"
#include "core/values/content_hash.hpp"

namespace vorin {

Result<std::string> add_import_picture(ImportPictures& pictures, std::string_view wanted_name, std::string_view bytes) {
  std::string hash = content_hash(bytes);
  if (auto found = pictures.name_by_hash.find(hash); found != pictures.name_by_hash.end()) return found->second;
  PreparedAsset prepared = TRY(prepare_asset_bytes(wanted_name, bytes));
  // Recorded only after preparation succeeded, so a refused picture leaves both the map and the
  // queue unchanged.
  pictures.name_by_hash.emplace(std::move(hash), prepared.file_name);
  pictures.queued.push_back(ImportedPicture{prepared.file_name, std::move(prepared.bytes)});
  return pictures.queued.back().name;
}

}  // namespace vorin
