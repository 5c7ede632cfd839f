#pragma once
// A walk over a PNG's chunks before the decoder sees it. The decoder grows its
// buffer for the image data to the length a chunk declares before it reads the
// chunk, so a few bytes declaring a chunk of 2 GiB make it ask for 2 GiB.
// Such files are refused here.

#include <string_view>

namespace vorin {

// True when every chunk up to the end chunk declares no more bytes than the
// file still holds. Anything that is not a PNG is left to its own decoder.
bool png_chunks_fit(std::string_view bytes);

}  // namespace vorin
