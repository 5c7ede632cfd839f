#pragma once
// The proxy the environment names for an address, read as curl reads it: "http_proxy"
// (lower case only) for http, "https_proxy" or "HTTPS_PROXY" for https, else "all_proxy"
// or "ALL_PROXY"; none when "no_proxy" or "NO_PROXY" covers the host ("*", the name, a
// parent domain, the address, or an address block such as "10.0.0.0/8"). The fetcher decides with it and hands curl its answer,
// so that it knows whether a connection goes through a proxy.

#include <optional>
#include <string>

#include "platform/url/url.hpp"

namespace vorin {

std::optional<std::string> environment_proxy_for(const Url& url);

}  // namespace vorin
