#pragma once
// The content hash of a byte string: its BLAKE3 hash as 64 lower-case
// hexadecimal digits. Documents' hash and base hash, the mark of our own
// writes, history, conflicts and boards all compare this form.

#include <string>
#include <string_view>

namespace vorin {

std::string content_hash(std::string_view bytes);

}  // namespace vorin
