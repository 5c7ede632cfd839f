// The addresses the page may hand to the desktop browser.

#include <gtest/gtest.h>

#include "core/app/browser_url.hpp"

namespace vorin {
namespace {

TEST(BrowserUrl, OnlyWebAddressesWithAHost) {
  struct Case {
    std::string_view text;
    std::optional<std::string> opened;
  };
  const Case cases[] = {
      {"https://example.org/a?b=1#c", "https://example.org/a?b=1#c"},
      {"  HTTP://example.org:8080  ", "HTTP://example.org:8080"},
      {"https://[::1]/x", "https://[::1]/x"},
      {"javascript:alert(1)", std::nullopt},
      {"file:///etc/passwd", std::nullopt},
      {"data:text/html,x", std::nullopt},
      {"vorin://app/index.html", std::nullopt},
      {"ftp://example.org", std::nullopt},
      {"https://user:secret@example.org", std::nullopt},
      {"https://", std::nullopt},
      {"https://:80/", std::nullopt},
      {"https://exa mple.org", std::nullopt},
      {"https://example.org/\n--help", std::nullopt},
      {"-https://example.org", std::nullopt},
      {"example.org", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(browser_url(c.text), c.opened) << c.text;
}

}  // namespace
}  // namespace vorin
