#pragma once
// A walk over a PNG's chunks before the decoder sees it. The decoder grows its
// buffer for the image data to the length a chunk declares before it reads the
// chunk (a few bytes declaring 2 GiB make it ask for 2 GiB), and it inflates the
// image data to its end however far past the header's rows that goes (a few
// hundred kilobytes of zeros become gigabytes). Such files are refused here.

#include <string_view>

namespace vorin {

// True when every chunk up to the end chunk declares no more bytes than the
// file still holds, and the image data inflates to no more bytes than the
// header's rows take. Anything that is not a PNG is left to its own decoder,
// and so is a header the decoder refuses by itself.
bool png_data_fits(std::string_view bytes);

}  // namespace vorin
