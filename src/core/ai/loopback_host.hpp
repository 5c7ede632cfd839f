#pragma once
// Whether a URL's host is this machine's loopback ("127.0.0.1", "localhost",
// "::1"): such requests skip the proxy and get the local time limits. Reads
// "scheme://[user@]host[:port][/...]" as base URLs are saved; any other text
// is not a loopback URL.

#include <string_view>

namespace vorin {

bool is_loopback_host(std::string_view url);

}  // namespace vorin
