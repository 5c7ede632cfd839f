#pragma once
// A walk over a JPEG's segments before the decoder sees it. The decoder takes a
// scan's Huffman and quantization tables from memory it never cleared, so a scan
// naming a table the file did not define reads whatever that memory held; and it
// writes a Huffman table of more than 256 codes past the end of its arrays. Such
// files are refused here.

#include <string_view>

namespace vorin {

// True when every scan of the JPEG uses only tables defined before it, and no
// Huffman table holds more than 256 codes. Bytes that end early are left to the
// decoder, which refuses them itself; only what it would read unsafely is false.
bool jpeg_tables_are_defined(std::string_view bytes);

}  // namespace vorin
