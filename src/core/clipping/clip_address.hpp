#pragma once
// The addresses a clip may fetch: the check of a typed address, which hosts are local (the
// machine itself or a private network), and which redirects are followed.

#include <array>
#include <cstdint>
#include <string_view>

#include "core/clipping/web_clip_error.hpp"
#include "platform/url/url.hpp"

namespace vorin {

// Trims the text, parses it as an absolute http or https address with a host and without
// user name or password, and drops its fragment; otherwise `bad_url`. Local hosts are
// accepted: a page on this machine or network can be clipped.
ClipResult<Url> normalize_clip_url(std::string_view text);

// 10/8, 127/8, 172.16/12, 192.168/16, 169.254/16, 100.64/10, 0.0.0.0 and 255.255.255.255.
bool is_private_ipv4(std::uint32_t address);
// ::1, ::, fc00::/7, fe80::/10; an IPv4-mapped address by its IPv4 part.
bool is_private_ipv6(const std::array<std::uint16_t, 8>& address);

// By the host's text alone (no name is looked up): a private or loopback address,
// "localhost" or a name ending in ".localhost" (trailing dots ignored).
bool is_local_host(const Url& url);

// http or https with a host; a local target only when the first address is local too.
bool redirect_target_allowed(const Url& first, const Url& target);

}  // namespace vorin
