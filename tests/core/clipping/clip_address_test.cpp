/*
 * Checks the address rules of web clipping with three tables: what typed text becomes after
 * normalisation, which parsed hosts count as local, and which redirects may be followed. The
 * functions are called directly with no server running, so the answers come from the addresses
 * themselves. The redirect table gives both ends of the jump, because the same local target is
 * allowed or refused by where the fetch began.
 */
#include "core/clipping/clip_address.hpp"

#include <gtest/gtest.h>

namespace vorin {
namespace {

TEST(ClipAddress, NormalisesWhatTheWriterTyped) {
  struct Case {
    const char* text;
    const char* normalised;  // nullptr: bad_url
  };
  // An accepted address loses its outer blanks and its fragment, gets a lower-case scheme and
  // host, and has the space in its path written as %20. In 0x7f.1 the first part is hexadecimal
  // 127 and the last part fills the remaining three bytes, which gives 127.0.0.1.
  const Case cases[] = {
      {"  HTTPS://Example.com/a b#frag  ", "https://example.com/a%20b"},
      {"http://localhost:8080/x", "http://localhost:8080/x"},
      {"http://127.0.0.1/", "http://127.0.0.1/"},
      {"http://0x7f.1/", "http://127.0.0.1/"},
      {"ftp://example.com/", nullptr},
      {"http://user@example.com/", nullptr},
      {"http://user:pw@example.com/", nullptr},
      {"example.com", nullptr},
      {"mailto:someone@example.com", nullptr},
      {"file:///etc/passwd", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const auto url = normalize_clip_url(c.text);
    if (c.normalised == nullptr) {
      // ASSERT leaves the test here, so error() is not read from a result that holds an address.
      ASSERT_FALSE(url.ok()) << c.text;
      EXPECT_EQ(url.error(), clip_failure(WebClipReason::bad_url)) << c.text;
    } else {
      ASSERT_TRUE(url.ok()) << c.text;
      EXPECT_EQ(url_serialize(*url), c.normalised);
    }
  }
}

TEST(ClipAddress, TellsLocalHostsByTheirText) {
  struct Case {
    const char* url;
    bool local;
  };
  const Case cases[] = {
      {"http://127.0.0.1/", true},      {"http://127.9.9.9/", true},        {"http://10.1.2.3/", true},
      {"http://172.16.0.1/", true},     {"http://172.31.255.255/", true},   {"http://172.32.0.1/", false},
      {"http://192.168.1.1/", true},    {"http://169.254.1.1/", true},      {"http://100.64.0.1/", true},
      {"http://100.128.0.1/", false},   {"http://0.0.0.0/", true},          {"http://0.1.2.3/", false},
      {"http://255.255.255.255/", true}, {"http://8.8.8.8/", false},        {"http://0x7f.1/", true},
      {"http://2130706433/", true},     {"http://[::1]/", true},            {"http://[::]/", true},
      {"http://[fc00::1]/", true},      {"http://[fdff::1]/", true},        {"http://[fe80::1]/", true},
      {"http://[febf::1]/", true},      {"http://[fec0::1]/", false},       {"http://[2001:db8::1]/", false},
      {"http://[::ffff:192.168.1.1]/", true}, {"http://[::ffff:8.8.8.8]/", false},
      {"http://localhost/", true},      {"http://LOCALHOST./", true},       {"http://a.localhost../", true},
      {"http://localhost.example/", false}, {"http://mylocalhost/", false}, {"http://example.com/", false},
  };
  for (const Case& c : cases) {
    const auto url = parse_url(c.url);
    ASSERT_TRUE(url) << c.url;
    EXPECT_EQ(is_local_host(*url), c.local) << c.url;
  }
}

TEST(ClipAddress, FollowsRedirectsIntoTheLocalNetworkOnlyFromIt) {
  struct Case {
    const char* first;
    const char* target;
    bool allowed;
  };
  const Case cases[] = {
      {"https://example.com/", "https://other.org/", true},
      {"https://example.com/", "http://127.0.0.1/", false},
      {"https://example.com/", "http://[::1]/", false},
      {"https://example.com/", "http://10.1.2.3/", false},
      {"https://example.com/", "http://100.64.0.1/", false},
      {"https://example.com/", "http://a.localhost./", false},
      {"https://example.com/", "http://[::ffff:192.168.1.1]/", false},
      {"http://localhost:8080/", "http://127.0.0.1/", true},
      {"http://192.168.1.5/", "http://10.0.0.1/", true},
      {"https://example.com/", "ftp://example.com/", false},
      {"https://example.com/", "mailto:a@b", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(redirect_target_allowed(*parse_url(c.first), *parse_url(c.target)), c.allowed) << c.first << " -> " << c.target;
  }
}

}  // namespace
}  // namespace vorin
