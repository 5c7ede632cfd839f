/*
 * Cuts the host out of a URL text and compares it, in lower case, with three fixed loopback
 * spellings; no name is resolved.
 */
#include "core/ai/loopback_host.hpp"

#include <string>

#include "base/ascii.hpp"

namespace vorin {

bool is_loopback_host(std::string_view url) {
  const std::size_t scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos || scheme_end == 0) return false;
  for (std::size_t i = 0; i < scheme_end; ++i) {
    const char c = url[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    if (!letter && (i == 0 || !other)) return false;
  }
  std::string_view authority = url.substr(scheme_end + 3);
  // The path, query and fragment go first, so an "@" in them cannot be taken for the end of the
  // user part.
  authority = authority.substr(0, authority.find_first_of("/?#"));
  const std::size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host;
  if (authority.starts_with('[')) {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return false;
    // An IPv6 host holds colons, so it is ended by its bracket and not by the first colon.
    host = authority.substr(0, close + 1);
  } else {
    host = authority.substr(0, authority.find(':'));
  }
  std::string lower(host);
  for (char& c : lower) c = ascii_lower(c);
  return lower == "127.0.0.1" || lower == "localhost" || lower == "[::1]";
}

}  // namespace vorin
