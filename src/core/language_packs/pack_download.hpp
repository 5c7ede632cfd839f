#pragma once
// Downloading a pack: `pack_download` marks it downloading and starts one thread that reads
// the manifest, checks the pack's entry, transfers the archive with throttled progress,
// checks its signature and content and installs it. Every outcome ends in a pack state; a
// failure is shown as its kind in the status, never as an error reply.

#include <memory>

#include "core/language_packs/pack_manager.hpp"
#include "core/language_packs/pack_source.hpp"

namespace vorin {

// Starting a pack already downloading starts nothing and answers the status.
PacksStatus pack_download(const SharedPackManager& manager, PackId id, std::shared_ptr<PackSource> source);

// Asks the running download of the pack to stop; announces nothing.
PacksStatus pack_cancel(PackManager& manager, PackId id);

// The download thread's body.
void download_and_install_pack(const SharedPackManager& manager, PackId id, const std::shared_ptr<PackSource>& source,
                               const CancelFlag& cancel);

// The progress of the transfer, announced at most every 250 ms.
void set_pack_progress(PackManager& manager, PackId id, std::optional<std::uint64_t> expected,
                       std::uint64_t downloaded, std::optional<std::uint64_t> total);

void end_pack_download(PackManager& manager, PackId id, PackFailure kind, bool cancelled);

}  // namespace vorin
