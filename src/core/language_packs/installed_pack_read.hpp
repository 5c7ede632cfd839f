#pragma once
// Reading an installed pack's archive back before use: its file must still be a regular file
// and match the recorded size and BLAKE3 digest.

#include <optional>
#include <string>

#include "base/result.hpp"
#include "core/language_packs/pack_manager.hpp"

namespace vorin {

// The archive's bytes; none when the pack is not installed or its file is gone; `integrity`
// when it no longer matches its record; the Io error of its path when reading fails.
Result<std::optional<std::string>> read_installed_pack(PackManager& manager, PackId id,
                                                       const InstalledPackMeta& recorded,
                                                       std::string_view integrity_message);

// A copy of the pack's installed record, taken under the state lock.
std::optional<InstalledPackMeta> installed_pack_meta(PackManager& manager, PackId id);

}  // namespace vorin
