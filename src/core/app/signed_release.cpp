/*
 * Splits signed text into fields, orders dotted versions and decides which hosts a download or a
 * service may use. The URL checks share one notion of a local test host and compare the host text
 * exactly, while the version order rests on a single strict parser that rejects a text as a whole.
 * No state is kept here: the environment lookup is passed in and the build's key is read from the
 * updater settings.
 */
#include "core/app/signed_release.hpp"

#include <charconv>
#include <cstdint>
#include <vector>

#include "core/app/updater_settings.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

constexpr char kFilePrefix[] = "file:";
constexpr char kVersionPrefix[] = "version:";

// One bad part rejects the whole text: "1.+2.3" gives 1, 2, 3, while "1..2", "1." and "1.2-beta"
// give none.
std::optional<std::vector<std::uint64_t>> version_numbers(std::string_view text) {
  text = trim_white_space(text);
  if (text.empty()) return std::nullopt;
  std::vector<std::uint64_t> numbers;
  for (;;) {
    const std::size_t dot = text.find('.');
    std::string_view part = text.substr(0, dot);
    if (!part.empty() && part.front() == '+') part.remove_prefix(1);
    if (part.empty()) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // from_chars stops quietly at the first non-digit, so the end has to be compared as well; a
    // number above 64 bits comes back as an error.
    if (error != std::errc() || end != part.data() + part.size()) return std::nullopt;
    numbers.push_back(value);
    if (dot == std::string_view::npos) return numbers;
    text.remove_prefix(dot + 1);
  }
}

bool is_local_test_host(const Url& url) {
  const std::string host = url_host_text(url);
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

}  // namespace

std::string signing_public_key(const EnvLookup& env) {
  if (auto key = env("VORIN_UPDATE_PUBKEY")) return *key;
  return updater_settings().at("pubkey").get<std::string>();
}

SignedFields signed_fields(std::string_view trusted_comment) {
  SignedFields fields;
  for (;;) {
    const std::size_t tab = trusted_comment.find('\t');
    const std::string_view field = trusted_comment.substr(0, tab);
    if (field.starts_with(kFilePrefix)) {
      // sizeof counts the closing zero of the literal, hence the 1 taken off: 5 characters are
      // skipped for "file:".
      fields.file = std::string(field.substr(sizeof kFilePrefix - 1));
    } else if (field.starts_with(kVersionPrefix)) {
      fields.version = std::string(field.substr(sizeof kVersionPrefix - 1));
    }
    if (tab == std::string_view::npos) return fields;
    trusted_comment.remove_prefix(tab + 1);
  }
}

bool version_at_least(std::string_view a, std::string_view b) {
  const auto left = version_numbers(a);
  const auto right = version_numbers(b);
  if (!left || !right) return false;
  // The first differing number decides, by value and not by text: "1.10" is above "1.9", and "1.2"
  // equals "1.2.0".
  for (std::size_t i = 0; i < std::max(left->size(), right->size()); ++i) {
    const std::uint64_t x = i < left->size() ? (*left)[i] : 0;
    const std::uint64_t y = i < right->size() ? (*right)[i] : 0;
    if (x != y) return x > y;
  }
  return true;
}

std::string_view pack_domain() { return "vorin.app"; }

bool check_pack_url(const Url& archive, const Url& manifest) {
  if (manifest.scheme == "http" && is_local_test_host(manifest)) {
    return archive.scheme == manifest.scheme && url_host_text(archive) == url_host_text(manifest) &&
           archive.port == manifest.port;
  }
  if (archive.scheme != "https" || archive.port || !archive.host) return false;
  const std::string host = url_host_text(archive);
  const std::string_view domain = pack_domain();
  // The dot test keeps look-alike names out: "cdn.vorin.app" has a dot at index 13 - 9 - 1 = 3 and
  // passes, "myvorin.app" has a "y" at index 1 and fails.
  return host == domain ||
         (host.size() > domain.size() + 1 && host.ends_with(domain) && host[host.size() - domain.size() - 1] == '.');
}

bool is_service_url_allowed(const Url& url) {
  return url.host.has_value() && (url.scheme == "https" || (url.scheme == "http" && is_local_test_host(url)));
}

}  // namespace vorin
