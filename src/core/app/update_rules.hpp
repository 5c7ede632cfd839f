#pragma once
// The rules the updater's jobs decide by: when a check is due, which package names fit the
// running edition, and which file a release signature was made for.

#include <optional>
#include <string>
#include <string_view>

#include "core/app/semantic_version.hpp"
#include "core/app/update_file.hpp"
#include "core/app/update_status.hpp"
#include "platform/time/rfc3339.hpp"
#include "platform/url/url.hpp"

namespace vorin {

inline constexpr std::int64_t kUpdateCheckInterval = 86'400;  // seconds between automatic checks

// Off: never. Manual: always. Automatic: only with auto on and the note seen, then when never
// checked, when the clock went back, when a release found before is not running yet, or a day
// after the last check.
bool next_check_due(const UpdateFile& file, const std::optional<DisabledReason>& disabled, bool manual,
                    const DateTime& now, const SemanticVersion& running);

// "vorin_" for the plain edition, "vorin-ai_" for the ai one.
std::string_view flavour_package_prefix(UpdateFlavour flavour);

// The last segment of the URL's path begins with the edition's prefix (case-sensitive).
bool release_flavour_ok(const Url& release_url, UpdateFlavour flavour);

// The "file:" field of the trusted comment of a base64 signature file; none when the text is
// not one or names no file.
std::optional<std::string> signed_file_name(std::string_view signature);

}  // namespace vorin
