#pragma once
// Storing and deleting pack archives: `commit_installed_pack` is the one place a checked
// archive becomes an installed pack (downloads and imports end in it); `pack_import` installs
// an archive the writer has, with its detached signature; `pack_remove` deletes a pack.

#include <optional>
#include <string>

#include "base/result.hpp"
#include "core/language_packs/pack_manager.hpp"

namespace vorin {

inline constexpr std::uint64_t kPackSignatureCap = 16'384;

// download when the cancel flag is set at the commit, io when storing fails.
Result<void, PackFailure> commit_installed_pack(PackManager& manager, PackId id, const std::string& version,
                                                std::string_view archive, const CancelFlag* cancel);

// The archive at `path`, its signature at `signature_path` or beside it (path + ".sig").
Result<PacksStatus> pack_import(PackManager& manager, PackId id, const std::string& path,
                                const std::optional<std::string>& signature_path);

Result<PacksStatus> pack_remove(PackManager& manager, PackId id);

}  // namespace vorin
