#pragma once
// The content hash of a byte string: its BLAKE3 hash as 64 lower-case
// hexadecimal digits. Documents' hash and base hash, the mark of our own
// writes, history, conflicts and boards all compare this form; what keeps many
// of them in memory keeps its 32 bytes.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorin {

using ContentDigest = std::array<std::uint8_t, 32>;

std::string content_hash(std::string_view bytes);

// The same hash as its 32 bytes.
ContentDigest content_digest(std::string_view bytes);
// Those 32 bytes in the form content_hash answers.
std::string content_hash_text(const ContentDigest& digest);

}  // namespace vorin
