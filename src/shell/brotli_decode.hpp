#pragma once
// Decompresses one Brotli stream whose decompressed size is known.

#include <optional>
#include <string>
#include <string_view>

namespace vorin {

std::optional<std::string> brotli_decompress(std::string_view compressed, std::size_t size);

}  // namespace vorin
