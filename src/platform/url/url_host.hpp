#pragma once
// The host of a web address: a domain (after UTS 46 mapping), an IPv4 or IPv6 address,
// an opaque host of a non-special scheme, or empty.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorin {

enum class UrlHostKind { domain, ipv4, ipv6, opaque, empty };

struct UrlHost {
  UrlHostKind kind = UrlHostKind::empty;
  std::string text;  // as serialised: "example.com", "127.0.0.1", "[::1]", ...
  std::uint32_t ipv4 = 0;
  std::array<std::uint16_t, 8> ipv6{};
};

// Host parsing of a host text cut out of an address (still percent-encoded); `opaque` for
// a non-special scheme. Nothing on failure.
std::optional<UrlHost> parse_url_host(std::string_view input, bool opaque);

// The address forms on their own ("127.1", "::1" without brackets).
std::optional<std::uint32_t> parse_ipv4_address(std::string_view input);
std::optional<std::array<std::uint16_t, 8>> parse_ipv6_address(std::string_view input);
std::string ipv4_text(std::uint32_t address);
std::string ipv6_text(const std::array<std::uint16_t, 8>& address);

}  // namespace vorin
