/*
 * Splits a redirect's query into decoded pairs and looks values up by key.
 */
#include "core/ai/oauth_query.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "platform/url/url_percent.hpp"

namespace vorin {

std::string percent_decode(std::string_view text) {
  std::string spaced(text);
  std::replace(spaced.begin(), spaced.end(), '+', ' ');  // before decoding: "%2B" stays a plus
  return lossy_utf8(url_percent_decode(spaced));
}

QueryPairs parse_query(std::string_view text) {
  QueryPairs pairs;
  while (true) {
    const std::size_t amp = text.find('&');
    // Without a further "&" the length is npos, which takes the rest of the text.
    const std::string_view piece = text.substr(0, amp);
    if (!piece.empty()) {
      const std::size_t eq = piece.find('=');
      if (eq == std::string_view::npos) {
        pairs.emplace_back(percent_decode(piece), std::string());
      } else {
        // The raw text is split before decoding, so "%26" and "%3D" stay inside a value; "a=b=c"
        // gives "a" and "b=c".
        pairs.emplace_back(percent_decode(piece.substr(0, eq)), percent_decode(piece.substr(eq + 1)));
      }
    }
    if (amp == std::string_view::npos) break;
    text.remove_prefix(amp + 1);
  }
  return pairs;
}

std::optional<std::string> find_query_value(const QueryPairs& pairs, std::string_view key) {
  for (const auto& [name, value] : pairs) {
    // With a repeated key the earliest pair wins.
    if (name == key) return value;
  }
  return std::nullopt;
}

}  // namespace vorin
