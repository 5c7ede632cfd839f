/*
 * Recognises a web link at the very start of a text and measures it in bytes. One prefix pattern
 * picks the branch: www and http links go through domain matching and then an end trim, while
 * e-mail, mailto and xmpp links share an address matcher with its own end rules. The patterns are
 * compiled once, on first use, and shared by later calls.
 */
#include "platform/markdown/web_link.hpp"

#include <algorithm>

#include "platform/regex/regex.hpp"

namespace vorin {

namespace {

struct Patterns {
  Regex prefix;
  Regex domain_and_path;
  Regex last_two_labels;
  Regex entity_at_end;
  Regex email;
  Regex xmpp_resource;
};

const Patterns& patterns() {
  static const Patterns compiled = [] {
    auto make = [](std::string_view pattern) { return fixed_regex(pattern); };
    return Patterns{
        make(R"(^(?:(www\.)|(https?://)|([A-Za-z0-9_.+-]{1,100}@)|(mailto:|xmpp:)))"),
        make(R"(^[A-Za-z0-9_-]+(?:\.[A-Za-z0-9_-]+)+(?::\d+)?(?:/[^\s<]*)?)"),
        make(R"([A-Za-z0-9_-]+\.[A-Za-z0-9_-]+(?:$|[/:]))"),
        make(R"(&(?:#\d+|#x[a-f\d]+|\w+);$)"),
        make(R"(^[A-Za-z0-9_.+-]+@[A-Za-z0-9_-]+(?:\.[A-Za-z0-9_.-]+)+)"),
        make(R"(^/[a-zA-Z\d@.]+)"),
    };
  }();
  return compiled;
}

// Drops sentence punctuation, a trailing entity and unbalanced closing
// parentheses from the end of a www or http link.
std::size_t trimmed_link_length(std::string_view link) {
  std::size_t n = link.size();
  while (n > 0) {
    const char last = link[n - 1];
    if (std::string_view("?!.,:*_~").find(last) != std::string_view::npos) {
      --n;
    } else if (last == ';') {
      // The view ends at the current cut, so the pattern's "$" means that cut; a ";" that closes
      // no entity stays.
      const auto entity = patterns().entity_at_end.search_valid(link.substr(0, n));
      if (!entity) break;
      n = entity->start();
    } else if (last == ')') {
      const auto view = link.substr(0, n);
      const auto opens = std::count(view.begin(), view.end(), '(');
      const auto closes = std::count(view.begin(), view.end(), ')');
      if (closes <= opens) break;
      --n;
    } else {
      break;
    }
  }
  return n;
}

// An e-mail address at the start of `text`: its length after the end rules, 0 when none.
std::size_t email_length(std::string_view text) {
  const auto match = patterns().email.search_valid(text);
  if (!match) return 0;
  std::size_t n = match->end();
  const char last = text[n - 1];
  if (last == '-' || last == '_') return 0;
  if (last == '.') --n;
  return n;
}

}  // namespace

std::optional<WebLink> web_link_at(std::string_view text) {
  const Patterns& p = patterns();
  const auto prefix = p.prefix.search_valid(text);
  if (!prefix) return std::nullopt;
  if (prefix->group_matched(1) || prefix->group_matched(2)) {
    const std::size_t after = prefix->end();
    const auto domain = p.domain_and_path.search_valid(text.substr(after));
    if (!domain) return std::nullopt;
    // Only the last two labels must be free of "_": "a_b.example.com" passes, "a.b_c.com" does
    // not.
    const auto labels = p.last_two_labels.search_valid(text.substr(after, domain->end()));
    if (!labels) return std::nullopt;
    const auto label_text = text.substr(after + labels->start(), labels->end() - labels->start());
    if (label_text.find('_') != std::string_view::npos) return std::nullopt;
    const std::size_t n = trimmed_link_length(text.substr(0, after + domain->end()));
    if (n == 0) return std::nullopt;
    return WebLink{prefix->group_matched(1) ? WebLinkKind::Www : WebLinkKind::Http, n};
  }
  if (prefix->group_matched(3)) {
    // The prefix match covers only the part up to "@", so the address is matched again from the
    // start.
    const std::size_t n = email_length(text);
    if (n == 0) return std::nullopt;
    return WebLink{WebLinkKind::Email, n};
  }
  const std::size_t after = prefix->end();
  const std::size_t address = email_length(text.substr(after));
  if (address == 0) return std::nullopt;
  std::size_t n = after + address;
  if (text.substr(0, after) == "xmpp:") {
    if (const auto resource = p.xmpp_resource.search_valid(text.substr(n))) n += resource->end();
  }
  return WebLink{WebLinkKind::Mailto, n};
}

}  // namespace vorin
