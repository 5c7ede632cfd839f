#pragma once
// The two checks every pack archive passes before it is stored: its minisign signature by
// the maker's key, whose trusted comment names a file and a version fitting the pack, and a
// content check with the reader that will use it.

#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/language_packs/pack_records.hpp"

namespace vorin {

// The version exactly as signed, or bad_signature. With an expected version the signed one
// must equal it byte for byte.
Result<std::string, PackFailure> verify_pack_signature(std::string_view public_key, std::string_view signature,
                                                       std::string_view archive, PackId id,
                                                       const std::optional<std::string>& expected_version);

// invalid_pack when the archive does not read as the pack's kind.
Result<void, PackFailure> validate_pack_archive(PackId id, std::string_view archive);

}  // namespace vorin
