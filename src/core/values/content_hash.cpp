/*
 * Passes each call straight to the BLAKE3 wrapper, so that callers depend on these names and not
 * on the platform header.
 */
#include "core/values/content_hash.hpp"

#include "platform/blake3/blake3.hpp"

namespace vorin {

std::string content_hash(std::string_view bytes) { return blake3_hex(bytes); }

ContentDigest content_digest(std::string_view bytes) { return blake3_hash(bytes); }

std::string content_hash_text(const ContentDigest& digest) { return blake3_hex_of(digest); }

}  // namespace vorin
