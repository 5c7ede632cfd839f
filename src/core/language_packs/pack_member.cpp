/*
 * Fetches one member of a pack archive through the zip reader and turns the reader's failure kind
 * into the message the caller supplied for it, so each pack reader keeps its own wording.
 */
#include "core/language_packs/pack_member.hpp"

#include "platform/zip/zip_read.hpp"

namespace vorin {

Result<std::string> read_pack_member(std::string_view archive, const std::string& name, std::uint64_t cap,
                                     const PackMemberTexts& texts) {
  auto member = zip_read_member(archive, name, cap);
  if (member.ok()) return std::move(member).value().bytes;
  switch (member.error()) {
    case ZipReadFailure::not_an_archive: return AppError::invalid(std::string(texts.not_an_archive));
    case ZipReadFailure::missing: return AppError::invalid(std::string(texts.missing));
    case ZipReadFailure::too_large: return AppError::invalid(std::string(texts.too_large));
    // Leaves the switch for the shared return below.
    case ZipReadFailure::unreadable: break;
  }
  return AppError::invalid(std::string(texts.unreadable));
}

}  // namespace vorin
