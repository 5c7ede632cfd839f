#pragma once
// Percent-encoding of address parts by the byte sets of the WHATWG URL rules, and
// percent-decoding.

#include <string>
#include <string_view>

namespace vorin {

enum class UrlPercentSet { c0_control, fragment, query, special_query, path, userinfo };

bool in_percent_set(unsigned char byte, UrlPercentSet set);
// Appends `bytes` (UTF-8), each byte of the set written as "%XX" (upper-case digits).
void append_percent_encoded(std::string& out, std::string_view bytes, UrlPercentSet set);
// "%XX" with two hexadecimal digits becomes that byte; any other '%' stays.
std::string url_percent_decode(std::string_view text);

}  // namespace vorin
