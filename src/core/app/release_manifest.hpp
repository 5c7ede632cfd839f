#pragma once
// The release manifest the update host serves: {"version" (or "name"), "notes", "pub_date",
// "platforms": {key: {"url", "signature"}}} or, without "platforms", "url" and "signature" at
// the top. Other keys are ignored.

#include <string_view>

#include "base/result.hpp"
#include "core/app/update_source.hpp"

namespace vorin {

// The package this program takes from a manifest.
inline constexpr std::string_view kUpdatePlatformKey = "windows-x86_64-nsis";

// The release the manifest offers (a leading "v" of its version dropped), or bad_manifest.
Result<UpdateRelease, UpdateFailure> read_release_manifest(std::string_view text);

}  // namespace vorin
