/*
 * Picks the proxy for one address from environment variables. A host on the no-proxy list ends the
 * search first, with no proxy; otherwise the variable for the scheme is read, then the one for all
 * schemes. List entries are tried as an address block, then as a name or parent domain. The
 * environment is read anew on each call and nothing is kept.
 */
#include "core/clipping/clip_proxy.hpp"

#include <cstdlib>
#include <string_view>

#include "base/ascii.hpp"

namespace vorin {
namespace {

// An empty variable counts as unset, so an empty http_proxy falls through to all_proxy.
std::optional<std::string> env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

// "10.0.0.0/8" or "fd00::/8" covering an address host.
bool in_address_block(std::string_view entry, const std::string& host) {
  const std::size_t slash = entry.find('/');
  if (slash == std::string_view::npos) return false;
  const std::string_view bits_text = entry.substr(slash + 1);
  if (bits_text.empty() || bits_text.size() > 3 || bits_text.find_first_not_of("0123456789") != std::string_view::npos)
    return false;
  // At most three digits get here, so stoi can't overflow; 999 still parses and the range tests
  // below turn it down.
  const int bits = std::stoi(std::string(bits_text));
  const std::string_view network = entry.substr(0, slash);
  const bool dotted = host.find_first_not_of("0123456789.") == std::string::npos;
  if (dotted && network.find_first_not_of("0123456789.") == std::string_view::npos) {
    const auto a = parse_ipv4_address(host);
    const auto b = parse_ipv4_address(network);
    if (!a || !b || bits > 32) return false;
    return bits == 0 || (*a >> (32 - bits)) == (*b >> (32 - bits));
  }
  const auto a = parse_ipv6_address(host);
  const auto b = parse_ipv6_address(network);
  if (!a || !b || bits > 128) return false;
  for (int i = 0; i < bits; ++i) {
    // Bits are counted from the top of the first 16-bit piece: bit 20 is in piece 1 at shift 11.
    const int piece = i / 16;
    const int shift = 15 - i % 16;
    if ((((*a)[piece] >> shift) & 1) != (((*b)[piece] >> shift) & 1)) return false;
  }
  return true;
}

bool no_proxy_covers(std::string_view list, std::string host) {
  while (host.ends_with('.')) host.pop_back();
  if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
  host = ascii_lowered(host);
  std::size_t at = 0;
  while (at <= list.size()) {
    std::size_t end = list.find_first_of(", ", at);
    if (end == std::string_view::npos) end = list.size();
    std::string entry = ascii_lowered(list.substr(at, end - at));
    at = end + 1;
    if (entry.empty()) continue;
    if (entry == "*") return true;
    while (entry.starts_with('.')) entry.erase(0, 1);
    while (entry.ends_with('.')) entry.pop_back();
    if (entry.starts_with('[') && entry.ends_with(']')) entry = entry.substr(1, entry.size() - 2);
    if (in_address_block(entry, host)) return true;
    if (host == entry || (host.size() > entry.size() && host.ends_with(entry) &&
                          host[host.size() - entry.size() - 1] == '.'))
      return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> environment_proxy_for(const Url& url) {
  if (!url.host) return std::nullopt;
  const auto no_proxy = env("no_proxy") ? env("no_proxy") : env("NO_PROXY");
  if (no_proxy && no_proxy_covers(*no_proxy, url.host->text)) return std::nullopt;
  std::optional<std::string> proxy;
  if (url.scheme == "http") proxy = env("http_proxy");
  else if (url.scheme == "https") proxy = env("https_proxy") ? env("https_proxy") : env("HTTPS_PROXY");
  if (!proxy) proxy = env("all_proxy") ? env("all_proxy") : env("ALL_PROXY");
  return proxy;
}

}  // namespace vorin
