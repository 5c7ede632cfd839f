#pragma once
// Bare web links in prose: "www." and "http(s)://" addresses, e-mail
// addresses, "mailto:" and "xmpp:" links, with the trailing punctuation that
// ends a sentence trimmed off.

#include <cstddef>
#include <optional>
#include <string_view>

namespace vorin {

enum class WebLinkKind { Www, Http, Email, Mailto };

struct WebLink {
  WebLinkKind kind = WebLinkKind::Www;
  std::size_t length = 0;  // bytes from the start of the text
};

// The web link that starts at the beginning of `text` (valid UTF-8, see
// `utf8_for_matching`), if any. Whether a link may start there at all (the
// byte before it) is the caller's rule.
std::optional<WebLink> web_link_at(std::string_view text);

}  // namespace vorin
