/*
 * Checks the address of a web clip and tells local hosts from others. redirect_target_allowed asks
 * is_local_host about both ends of a redirect. That function tries the host as IPv6, then as IPv4,
 * then as a name, and judges by the text alone, without looking the name up.
 */
#include "core/clipping/clip_address.hpp"

#include "base/ascii.hpp"

namespace vorin {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool is_web_scheme(std::string_view scheme) { return scheme == "http" || scheme == "https"; }

}  // namespace

ClipResult<Url> normalize_clip_url(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  auto url = parse_url(text);
  if (!url || !is_web_scheme(url->scheme) || !url->host || url->host->text.empty() || !url->username.empty() ||
      !url->password.empty())
    return clip_failure(WebClipReason::bad_url);
  url->fragment.reset();
  return std::move(*url);
}

bool is_private_ipv4(std::uint32_t a) {
  // Compares the leading `bits` bits: with 12, 0xAC1F0001 and the net 0xAC100000 both shift to
  // 0xAC1 and match, while 0xAC200001 gives 0xAC2.
  const auto in = [a](std::uint32_t net, int bits) { return (a >> (32 - bits)) == (net >> (32 - bits)); };
  return in(0x0A000000, 8) || in(0x7F000000, 8) || in(0xAC100000, 12) || in(0xC0A80000, 16) || in(0xA9FE0000, 16) ||
         in(0x64400000, 10) || a == 0 || a == 0xFFFFFFFF;
}

bool is_private_ipv6(const std::array<std::uint16_t, 8>& a) {
  const bool mapped = a[0] == 0 && a[1] == 0 && a[2] == 0 && a[3] == 0 && a[4] == 0 && a[5] == 0xFFFF;
  // An IPv4 address mapped into IPv6 sits in the last two groups: 0xC0A8 and 0x0001 join to
  // 0xC0A80001, which the IPv4 rules call private.
  if (mapped) return is_private_ipv4((std::uint32_t{a[6]} << 16) | a[7]);
  bool zero_until_last = true;
  for (int i = 0; i < 7; ++i) zero_until_last = zero_until_last && a[i] == 0;
  if (zero_until_last && (a[7] == 0 || a[7] == 1)) return true;
  // The masks keep the first 7 and 10 bits, so 0xFD12 and 0xFEBF both match.
  return (a[0] & 0xFE00) == 0xFC00 || (a[0] & 0xFFC0) == 0xFE80;
}

bool is_local_host(const Url& url) {
  if (!url.host) return false;
  std::string_view text = url.host->text;
  while (text.starts_with('[')) text.remove_prefix(1);
  while (text.ends_with(']')) text.remove_suffix(1);
  if (const auto v6 = parse_ipv6_address(text)) return is_private_ipv6(*v6);
  // Only a dotted quad counts as an address here (the parser has already turned the
  // other IPv4 forms of a special address into one).
  if (text.find_first_not_of("0123456789.") == std::string_view::npos) {
    if (const auto v4 = parse_ipv4_address(text)) return is_private_ipv4(*v4);
  }
  while (text.ends_with('.')) text.remove_suffix(1);
  std::string name(text);
  for (char& c : name) c = ascii_lower(c);
  // The dot in the suffix matters: "app.localhost" is local, "mylocalhost" is not.
  return name == "localhost" || name.ends_with(".localhost");
}

bool redirect_target_allowed(const Url& first, const Url& target) {
  if (!is_web_scheme(target.scheme) || !target.host) return false;
  // A local target passes only when the first address was local too, so a public page cannot
  // redirect the clip to a host recognised as local.
  if (!is_local_host(target)) return true;
  return is_local_host(first);
}

}  // namespace vorin
