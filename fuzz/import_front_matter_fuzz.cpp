// The Markdown-folder import's decoding and front-matter split on arbitrary
// bytes: the text is UTF-8, and the split names a front matter inside the text
// that ends before the body starts.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/utf8.hpp"
#include "core/import/markdown_folder_import.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorin;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const DecodedMarkdown decoded = decode_markdown_bytes(bytes);
  if (!is_valid_utf8(decoded.text)) __builtin_trap();
  for (const std::string_view text : {bytes, std::string_view(decoded.text)}) {
    const auto split = split_import_front_matter(text);
    if (!split) continue;
    if (split->body_start > text.size()) __builtin_trap();
    if (split->yaml.data() != text.data() + 4) __builtin_trap();
    if (4 + split->yaml.size() > split->body_start) __builtin_trap();
  }
  return 0;
}
