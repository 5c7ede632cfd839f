#pragma once
// What a fetched body is: its declared media type and charset, the type its first bytes
// show, and its text from its byte-order mark, declared charset or UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace vorin {

struct ContentTypeHeader {
  std::optional<std::string> media_type;  // trimmed, lower case, without parameters
  std::optional<std::string> charset;     // trimmed of white space and quotes
};
// A Content-Type value that is not plain visible ASCII (or has an empty type) gives no type.
ContentTypeHeader parse_content_type(std::string_view value);

// From the first 512 bytes: "application/pdf", "image/png", "image/jpeg", "image/gif",
// "image/webp" or "text/html"; none for anything else.
std::optional<std::string> clip_kind_of_content_type(std::string_view bytes);

// The page's text: a byte-order mark first, then the header's charset, then (when
// `scan_meta`) a charset in a meta tag of the first 4,096 bytes, else UTF-8. Never fails;
// malformed bytes become U+FFFD.
std::string decode_page_text(std::string_view bytes, const std::optional<std::string>& header_charset, bool scan_meta);

}  // namespace vorin
