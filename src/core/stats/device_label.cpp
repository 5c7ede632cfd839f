/*
 * Reduces a host name to lower-case ASCII letters, digits and single hyphens, then appends the
 * suffix; "Büro PC" with "4k2x" gives "b-ro-pc-4k2x".
 */
#include "core/stats/device_label.hpp"

#include "platform/unicode/case_mapping.hpp"
#include "platform/unicode/trim.hpp"
#include "base/utf8.hpp"

namespace vorin {

std::string stats_device_label(std::string_view host, std::string_view suffix) {
  std::string lowered = to_lower_full(trim_white_space(host));
  std::string slug;
  std::size_t pos = 0;
  while (pos < lowered.size()) {
    char32_t cp = 0;
    std::size_t len = decode_utf8(lowered, pos, cp);
    // A length of 0 must still move on by one byte, or the loop would never end.
    if (len == 0) len = 1;
    pos += len;
    if ((cp >= 'a' && cp <= 'z') || (cp >= '0' && cp <= '9')) {
      slug += static_cast<char>(cp);
    } else if (cp >= 'A' && cp <= 'Z') {
      slug += static_cast<char>(cp - 'A' + 'a');
    } else if (!slug.empty() && slug.back() != '-') {
      slug += '-';
    }
  }
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  // The cut can land just behind a hyphen, which is why the trimming is repeated after it.
  if (slug.size() > 24) slug.resize(24);
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  // Reached when the host holds no ASCII letter or digit.
  if (slug.empty()) slug = "device";
  return slug + "-" + std::string(suffix);
}

bool is_short_token(std::string_view text) {
  if (text.empty() || text.size() > 40) return false;
  for (char c : text) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  }
  return true;
}

}  // namespace vorin
