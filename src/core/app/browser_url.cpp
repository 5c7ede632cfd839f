/*
 * Accepts an address by narrowing it step by step: trimmed text, scheme, authority, host. A failed
 * step gives none, and what passes is returned with its original letter case.
 */
#include "core/app/browser_url.hpp"

namespace vorin {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

std::optional<std::string> browser_url(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  // Blanks still found after trimming lie inside the address. The cast keeps UTF-8 bytes above
  // 0x7F from comparing as negative and being refused where char is signed.
  for (char c : text)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return std::nullopt;
  const std::size_t colon = text.find("://");
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string scheme = ascii_lower(text.substr(0, colon));
  if (scheme != "http" && scheme != "https") return std::nullopt;
  const std::string_view rest = text.substr(colon + 3);
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.empty() || authority.find('@') != std::string_view::npos) return std::nullopt;
  // Cuts off the port at the last colon: "[::1]:80" gives "[::1]". An authority ending in "]" has
  // no port, so its colons belong to the host. ":80" leaves an empty host and is refused.
  const std::string_view host = authority.substr(0, authority.rfind(':') == std::string_view::npos ||
                                                            authority.back() == ']'
                                                        ? authority.size()
                                                        : authority.rfind(':'));
  if (host.empty()) return std::nullopt;
  return std::string(text);
}

}  // namespace vorin
