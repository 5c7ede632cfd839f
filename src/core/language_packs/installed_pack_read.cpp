/*
 * Reads a pack archive back only as long as it matches its installed record. The grammar readers
 * copy the record first and pass it in, so file reading and hashing run without the state lock.
 */
#include "core/language_packs/installed_pack_read.hpp"

#include "core/language_packs/pack_source.hpp"
#include "platform/blake3/blake3.hpp"

namespace vorin {

Result<std::optional<std::string>> read_installed_pack(PackManager& manager, PackId id,
                                                       const InstalledPackMeta& recorded,
                                                       std::string_view integrity_message) {
  const std::filesystem::path file = pack_file_path(manager, id);
  auto entry = manager.fs->stat(file);
  // A failed stat is answered like a missing file, not as an error.
  if (!entry.ok() || !entry.value() || !entry.value()->is_file) return std::optional<std::string>();
  auto bytes = manager.fs->read_regular_capped(file, kPackArchiveCap);
  if (!bytes.ok()) return AppError::io(file.string(), bytes.error());
  // The size is compared first, so a file of another length is refused without hashing.
  if (bytes.value().size() != recorded.bytes || blake3_hex(bytes.value()) != recorded.blake3) {
    return AppError::invalid(std::string(integrity_message));
  }
  return std::optional<std::string>(std::move(bytes).value());
}

std::optional<InstalledPackMeta> installed_pack_meta(PackManager& manager, PackId id) {
  const auto lock = lock_packs_state(manager);
  const auto found = manager.state.file.installed.find(id);
  if (found == manager.state.file.installed.end()) return std::nullopt;
  return found->second;
}

}  // namespace vorin
