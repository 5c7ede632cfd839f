/*
 * Checks the URL parser in two ways: against tables of inputs with their expected addresses, and
 * against the answers of Node's URL for the same inputs. Either way an input is parsed, alone or
 * against a base, and written out again, so failed parses and wrong results both show up as
 * differing values. For the second way a fixture passes the inputs to a node script through JSON
 * files and compares the answers by position. One known difference of Node is let through by a
 * separate check, and these tests are skipped where node cannot be run.
 */
#include "platform/url/url.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.hpp"

namespace vorin {
namespace {

// Turns a failed parse into the text "FAIL", so that one string comparison covers both outcomes.
// Without a base the one-argument parse_url is used, which leaves a relative reference nothing to
// resolve against.
std::string href_or_fail(std::string_view input, std::optional<std::string_view> base = std::nullopt) {
  const auto url = base ? parse_url(input, *base) : parse_url(input);
  return url ? url_serialize(*url) : "FAIL";
}

struct Case {
  const char* input;
  const char* base;  // nullptr: absolute
  const char* href;  // "FAIL": does not parse
};

TEST(UrlParse, ReadsAddressesAsBrowsersDo) {
  const Case cases[] = {
      // IPv4 in every form a browser reads
      {"http://0x7f.1/", nullptr, "http://127.0.0.1/"},
      {"http://127.1/", nullptr, "http://127.0.0.1/"},
      {"http://2130706433/", nullptr, "http://127.0.0.1/"},
      {"http://0177.0.0.1/", nullptr, "http://127.0.0.1/"},
      {"http://127.0.0.1./", nullptr, "http://127.0.0.1/"},
      {"http://256.0.0.1/", nullptr, "FAIL"},
      {"http://4294967296/", nullptr, "FAIL"},
      {"http://1.2.3.4.5/", nullptr, "FAIL"},
      {"http://1.2.3.09/", nullptr, "FAIL"},
      {"http://example.09/", nullptr, "FAIL"},
      {"http://foo.0x/", nullptr, "FAIL"},
      {"http://0x/", nullptr, "http://0.0.0.0/"},
      {"foo://h/..", nullptr, "foo://h/"},
      {"..", "foo://h/p", "foo://h/"},
      // IPv6
      {"http://[::1]:8080/", nullptr, "http://[::1]:8080/"},
      {"http://[0:0:0:0:0:ffff:c0a8:101]/", nullptr, "http://[::ffff:c0a8:101]/"},
      {"http://[::ffff:192.168.1.1]/", nullptr, "http://[::ffff:c0a8:101]/"},
      {"http://[1:0:0:2:0:0:0:3]/", nullptr, "http://[1:0:0:2::3]/"},
      {"http://[1::2::3]/", nullptr, "FAIL"},
      {"http://[::1/", nullptr, "FAIL"},
      // domains: case, percent-escapes, IDNA
      {"HTTP://EX%41MPLE.com:80/a", nullptr, "http://example.com/a"},
      {"https://Bücher.example/", nullptr, "https://xn--bcher-kva.example/"},
      {"https://xn--/", nullptr, "FAIL"},
      {"http://a b/", nullptr, "FAIL"},
      {"http://a%20b/", nullptr, "FAIL"},
      {"http://ex.com:65536/", nullptr, "FAIL"},
      {"http://ex.com:443/", nullptr, "http://ex.com:443/"},
      {"https://ex.com:443/", nullptr, "https://ex.com/"},
      {"http:///ex.com//a", nullptr, "http://ex.com//a"},
      {"http://", nullptr, "FAIL"},
      // opaque hosts and paths
      {"foo://Host^x/", nullptr, "FAIL"},
      {"foo://Host/a b", nullptr, "foo://Host/a%20b"},
      {"mailto:Someone@Example.com", nullptr, "mailto:Someone@Example.com"},
      {"foo:", nullptr, "foo:"},
      {"foo:/.//p", nullptr, "foo:/.//p"},
      // tab, LF and CR dropped anywhere; outer spaces trimmed
      {"  java\tscript:alert(1)  ", nullptr, "javascript:alert(1)"},
      {"ht\ntp://ex\r.com/\ta", nullptr, "http://ex.com/a"},
      // user info, query, fragment
      {"http://u:p@ex.com/", nullptr, "http://u:p@ex.com/"},
      {"http://a@b@ex.com/", nullptr, "http://a%40b@ex.com/"},
      {"http://ex.com/?a b'#c d", nullptr, "http://ex.com/?a%20b%27#c%20d"},
      {"foo://ex.com/?a'", nullptr, "foo://ex.com/?a'"},
      // relative references
      {"../c/./d", "http://ex.com/a/b/x", "http://ex.com/a/c/d"},
      {"/..", "http://ex.com/a", "http://ex.com/"},
      {"//other.org/p", "https://ex.com/a", "https://other.org/p"},
      {"?q", "http://ex.com/a?x#f", "http://ex.com/a?q"},
      {"#f", "http://ex.com/a?x", "http://ex.com/a?x#f"},
      {"", "http://ex.com/a?x#f", "http://ex.com/a?x"},
      {"\\\\x\\y", "http://ex.com/", "http://x/y"},
      {"a", "mailto:x", "FAIL"},
      {"#a", "mailto:x", "mailto:x#a"},
      {"%2e%2E/b", "http://ex.com/a/c", "http://ex.com/b"},
      // file
      {"file:///C|/x", nullptr, "file:///C:/x"},
      {"file://localhost/etc", nullptr, "file:///etc"},
      {"..", "file:///C:/", "file:///C:/"},
      {"/x", "file:///C:/a", "file:///C:/x"},
  };
  for (const Case& c : cases) {
    // A null base must become an empty optional before a string_view is made of it, since building
    // a string_view from a null pointer is undefined.
    const auto base = c.base ? std::optional<std::string_view>(c.base) : std::nullopt;
    EXPECT_EQ(href_or_fail(c.input, base), c.href) << c.input << " against " << (c.base ? c.base : "nothing");
  }
}

// The host is kept as a parsed address besides its text, so code that looks at the number sees the
// same value for every spelling of an address.
TEST(UrlParse, GivesTheHostsAddress) {
  const auto v4 = parse_url("http://0x7f.1/");
  ASSERT_TRUE(v4);
  EXPECT_EQ(v4->host->kind, UrlHostKind::ipv4);
  EXPECT_EQ(v4->host->ipv4, 0x7F000001u);
  const auto v6 = parse_url("http://[::1]/");
  ASSERT_TRUE(v6);
  EXPECT_EQ(v6->host->kind, UrlHostKind::ipv6);
  // The groups are stored in the order they are written, so the 1 of "::1" is in the last of the
  // eight, index 7.
  EXPECT_EQ(v6->host->ipv6[7], 1);
  EXPECT_EQ(parse_url("foo://h/")->host->kind, UrlHostKind::opaque);
  EXPECT_EQ(parse_url("http://h.org/")->host->kind, UrlHostKind::domain);
  // No "//" follows the scheme, so there is no host at all, which differs from a host that is
  // empty.
  EXPECT_FALSE(parse_url("mailto:x")->host);
}

// Node 20 drops the path of a non-special address whose last ".." climbs to its root
// ("foo://h/.." gives "foo://h", where the rules keep one empty segment: "foo://h/"); it
// agrees on "foo://h/p/..". Such an answer is taken as Node's slip, nothing else is.
bool node_drops_root_path(const std::optional<std::string>& ours, const std::optional<std::string>& node) {
  // If just one side parsed, the difference is a real one and must be reported.
  if (!ours || !node) return false;
  const auto url = parse_url(*ours);
  // The exception is kept narrow: the scheme must not be special, there must be a host, and the
  // path must be exactly "/". With http, for example, a missing root slash would still count as a
  // difference.
  if (!url || is_special_scheme(url->scheme) || !url->host || url_path_text(*url) != "/") return false;
  // Only the path is removed from the copy. The query and fragment stay, so Node's answer has to
  // match in everything else.
  Url without = *url;
  without.path.clear();
  return url_serialize(without) == *node;
}

// The same inputs read by Node's URL, an independent implementation of the same rules.
class NodeUrlReference : public ::testing::Test {
 protected:
  // Gives one entry per pair, in the same order, with an empty optional where the script's answer
  // is not a string. On a failed run or unreadable output the list is empty; this function returns
  // a value and so cannot use the ASSERT macros, and it leaves that check to its caller.
  std::vector<std::optional<std::string>> node_hrefs(const std::vector<std::pair<std::string, std::optional<std::string>>>& pairs) {
    nlohmann::json input = nlohmann::json::array();
    // A missing base is sent as null, which keeps it apart from an empty string, itself a possible
    // base.
    for (const auto& [text, base] : pairs) input.push_back({text, base ? nlohmann::json(*base) : nlohmann::json()});
    test::TempDir dir;
    const auto in_path = dir.path() / "in.json";
    const auto out_path = dir.path() / "out.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before node reads it. dump() throws on text that is not valid UTF-8, so the inputs must be
    // valid; control characters, even NUL, travel as JSON escapes.
    std::ofstream(in_path) << input.dump();
    const std::string script = std::string(VORIN_SOURCE_DIR) + "/tests/platform/url/node_url_reference.js";
    // The quotes keep a path with spaces in one piece for the shell.
    const std::string command = "node '" + script + "' < '" + in_path.string() + "' > '" + out_path.string() + "'";
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream out(out_path);
    // With exceptions turned off, bad JSON gives a discarded value, which is not an array and ends
    // in the empty list below.
    const auto answer = nlohmann::json::parse(out, nullptr, false);
    std::vector<std::optional<std::string>> hrefs;
    if (!answer.is_array()) return hrefs;
    for (const auto& item : answer) hrefs.push_back(item.is_string() ? std::optional(item.get<std::string>()) : std::nullopt);
    return hrefs;
  }

  void compare(const std::vector<std::pair<std::string, std::optional<std::string>>>& pairs) {
    // GTEST_SKIP returns from this function alone, so a test should call compare as its last step.
    if (std::system("node --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "node is not installed";
    const auto expected = node_hrefs(pairs);
    // Must hold before the loop, which reads expected by the index of pairs. It also catches a
    // failed node run, whose list is empty.
    ASSERT_EQ(expected.size(), pairs.size());
    int differences = 0;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      const auto& [text, base] = pairs[i];
      const auto url = base ? parse_url(text, *base) : parse_url(text);
      const std::optional<std::string> ours = url ? std::optional(url_serialize(*url)) : std::nullopt;
      // The order of the conditions matters: the counter goes up only for a difference that is not
      // excused. It goes on counting after 20, so a broad failure prints 20 examples while the
      // total below stays exact.
      if (ours != expected[i] && !node_drops_root_path(ours, expected[i]) && ++differences <= 20) {
        // dump() shows tabs, NUL and other control characters as escapes, which keeps the message
        // readable.
        ADD_FAILURE() << nlohmann::json(text).dump() << " against " << (base ? *base : "nothing") << ": ours "
                      << ours.value_or("FAIL") << ", node " << expected[i].value_or("FAIL");
      }
    }
    EXPECT_EQ(differences, 0);
  }
};

TEST_F(NodeUrlReference, AgreesOnATable) {
  std::vector<std::pair<std::string, std::optional<std::string>>> pairs;
  const char* bases[] = {"http://ex.com/a/b?q#f", "file:///C:/dir/f", "foo://h/p/q", "mailto:x"};
  const char* inputs[] = {
      "http://0x7f.1", "http://127.1", "http://2130706433", "https://[::ffff:10.0.0.1]/", "http://[fe80::1%25eth0]/",
      "HTTP://Ex.COM./%7e?x=1#y", "http://ex.com:0080", "https://ex.com:0443/", "ws://ex.com:80", "ftp://u@h:21",
      "http://ä.com", "http://xn--bcher-kva.example", "http://XN--BCHER-KVA.example", "http://faß.de",
      "http://a\u200db.com", "http://ex.com/\u00e9\u4e2d", "http://%zz.com", "http://%41.com", "http://a.b.c.d.e",
      "http://0x100000000", "http://0.0.0.0x", "http://1.2.3.4.", "http://1..2", "http://[::]", "http://[1:2:3:4:5:6:7:8]",
      "http://[1:2:3:4:5:6:7:8:9]", "http://[::1.2.3.4]", "http://[::1.2.3.]", "http://[1:2:3:4:5:6:1.2.3.4]",
      "..", "../../..", "./x/../y", "x/%2e%2E/y", "\\a\\b", "//h", "///h", "////h", "?", "#", "", " ", "a:b",
      "javascript:alert(1)", "java\tscript:x", "data:text/plain,a b", "foo://h:1/p", "foo://[::1]/", "foo://a b/",
      "foo:/a/../../b", "file:c:\\x", "file://host/share", "file:///a/../../b", "C|/x", "/C:/x", "file:?q", "file:#f",
      "http://a:b@c:d@e", "http://@h", "http://:@h", "http://u:@h", "http:h", "http:/h", "https:\\\\h\\p",
      "http://h/ \"<>`{}|^", "http://h/?\"'<>`", "http://h/#\"'<>` ", "sc:\u0001\u007f", "sc: a ?b", "http://h:8080x",
      "http://[::1]:65535", "http://[::1]:65536", "http://h:/", "http://127.0.0.1:8080/a?b#c",
  };
  // Each input makes five pairs: one alone and one for each of the four bases, which cover a web
  // address, a drive path, a scheme with an opaque host and an address that has no host.
  for (const char* input : inputs) {
    pairs.emplace_back(input, std::nullopt);
    for (const char* base : bases) pairs.emplace_back(input, base);
  }
  compare(pairs);
}

TEST_F(NodeUrlReference, AgreesOnRandomInput) {
  // The seed is fixed so that a failure comes back on the next run; URL_SEED tries other inputs.
  // The numbers are reduced with % and not by a library distribution, whose results may differ
  // between standard libraries.
  std::mt19937 random(getenv("URL_SEED") ? atoi(getenv("URL_SEED")) : 20261219);
  // "xn--" stays out: Node keeps some labels that do not decode as Punycode, which UTS 46
  // refuses (the table above holds the plain cases).
  const std::vector<std::string> pieces = {
      "http:", "https:", "file:", "foo:", "//", "/", "\\", "..", ".", "%2e", "?", "#", "@", ":", "[", "]", "::1",
      "0x7f", "127", "1", "0", ".", "a", "B", "ex", "com", " ", "\t", "%", "%41", "%zz", "ä", "中", "|",
      "^", "'", "\"", "<", "80", "443", "C:", "c|", "-", "_", "~", "\u200d", "ß", std::string(1, '\0'), "\u001f",
  };
  const char* bases[] = {"http://ex.com/a/b", "file:///C:/d/f", "foo://h/p"};
  std::vector<std::pair<std::string, std::optional<std::string>>> pairs;
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    // One to eight pieces, so the text is not empty.
    const int count = 1 + static_cast<int>(random() % 8);
    // The NUL piece is built by length because a "\0" literal would give an empty string. "." is
    // listed twice and so comes up twice as often as the others.
    for (int k = 0; k < count; ++k) text += pieces[random() % pieces.size()];
    const int which = static_cast<int>(random() % 4);
    // Values 0 to 2 choose a base and 3 means none, so about a quarter of the inputs stand alone
    // and bases is not read past its end.
    pairs.emplace_back(text, which == 3 ? std::nullopt : std::optional<std::string>(bases[which]));
  }
  // The whole batch goes to a single node process; one process per address would make 20000
  // starts.
  compare(pairs);
}

}  // namespace
}  // namespace vorin
