#pragma once
// The shipped pack source: the manifest and the archives over HTTP(S) with curl, through the
// program's one handle factory. No redirect is followed, only answers 200 to 299 count, a
// manifest is read up to 512 KiB and an archive up to 32 MiB.

#include <memory>
#include <optional>
#include <string>

#include "core/app/profile.hpp"
#include "core/language_packs/pack_source.hpp"

namespace vorin {

// The build's manifest URL, or VORIN_PACK_MANIFEST_URL when set; none when that does not parse.
std::optional<Url> pack_manifest_url(const EnvLookup& env);

std::shared_ptr<PackSource> http_pack_source(Url manifest_url);

}  // namespace vorin
