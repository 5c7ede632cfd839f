#pragma once
// Web addresses parsed and written as browsers do (the WHATWG URL rules): a base for
// relative references, the special schemes with their default ports, IPv4 hosts in every
// form a browser reads ("0x7f.1", "127.1" and "2130706433" are 127.0.0.1), IPv6 hosts,
// opaque hosts of other schemes, and international domain names through UTS 46.
// Tabs, line feeds and carriage returns anywhere in the input are dropped.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/url/url_host.hpp"

namespace vorin {

struct Url {
  std::string scheme;  // lower case, without the ':'
  std::string username;  // percent-encoded
  std::string password;  // percent-encoded
  std::optional<UrlHost> host;
  std::optional<std::uint16_t> port;  // absent also when it is the scheme's default
  // A path of segments ("/a/b" is {"a", "b"}), or one opaque text ("mailto:x" has "x").
  bool has_opaque_path = false;
  std::vector<std::string> path;
  std::string opaque_path;
  std::optional<std::string> query;     // without the '?'
  std::optional<std::string> fragment;  // without the '#'
};

// Parses `input` on its own (it must be absolute) or against `base`; nothing when it does
// not parse. Input that is not UTF-8 is read with U+FFFD for each bad sequence.
std::optional<Url> parse_url(std::string_view input, const Url* base = nullptr);
// The same with the base given as text; nothing when the base does not parse.
std::optional<Url> parse_url(std::string_view input, std::string_view base);

// The address as text (the "href").
std::string url_serialize(const Url& url, bool exclude_fragment = false);

// Parts of the address as text: the host ("" when none), the path ("/a/b" or the opaque
// path), and host with port.
std::string url_host_text(const Url& url);
std::string url_path_text(const Url& url);

// http, https, ws, wss, ftp and file.
bool is_special_scheme(std::string_view scheme);
std::optional<std::uint16_t> default_port(std::string_view scheme);

}  // namespace vorin
