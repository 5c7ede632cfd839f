// The address parser on arbitrary bytes: nothing may crash, and what parses reads back
// to itself (the written address parses to the same text, alone and against itself).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/url/url.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorin;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The first line is a base, the rest the input.
  const std::size_t cut = bytes.find('\n');
  const std::string_view base_text = cut == std::string_view::npos ? std::string_view() : bytes.substr(0, cut);
  const std::string_view input = cut == std::string_view::npos ? bytes : bytes.substr(cut + 1);
  const auto base = parse_url(base_text);
  const auto url = parse_url(input, base ? &*base : nullptr);
  if (!url) return 0;
  const std::string href = url_serialize(*url);
  const auto again = parse_url(href);
  if (!again || url_serialize(*again) != href) __builtin_trap();
  const auto relative = parse_url(href, &*url);
  if (!relative || url_serialize(*relative) != href) __builtin_trap();
  return 0;
}
