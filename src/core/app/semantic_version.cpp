/*
 * Parses, prints and orders semantic versions. Parsing cuts the optional parts off the end first
 * and then reads exactly three numbers, giving nothing on the first error. Ordering relies on what
 * parsing ensures, namely non-empty identifiers and no leading zeros in numeric pre-release ones,
 * so it can compare digits as text.
 */
#include "core/app/semantic_version.hpp"

#include <algorithm>
#include <charconv>

namespace vorin {
namespace {

bool is_identifier_char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
}

bool is_digits(std::string_view part) {
  return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::uint64_t> number_part(std::string_view part) {
  // "0" passes but "01" doesn't. A number above the 64-bit range is refused below through the
  // error from from_chars instead of wrapping round.
  if (!is_digits(part) || (part.size() > 1 && part.front() == '0')) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  if (error != std::errc() || end != part.data() + part.size()) return std::nullopt;
  return value;
}

std::optional<std::vector<std::string>> identifiers(std::string_view text, bool pre_release) {
  std::vector<std::string> list;
  for (;;) {
    const std::size_t dot = text.find('.');
    // Without a dot this takes all the remaining text. An empty part is refused, which covers
    // "a..b", a dot at the end and a bare "-" or "+" with nothing after it.
    const std::string_view part = text.substr(0, dot);
    if (part.empty() || !std::all_of(part.begin(), part.end(), is_identifier_char)) return std::nullopt;
    // A numeric pre-release identifier has no leading zero; build identifiers may.
    if (pre_release && is_digits(part) && !number_part(part)) return std::nullopt;
    list.emplace_back(part);
    if (dot == std::string_view::npos) return list;
    text.remove_prefix(dot + 1);
  }
}

std::strong_ordering identifier_order(const std::string& a, const std::string& b) {
  const bool a_number = is_digits(a);
  const bool b_number = is_digits(b);
  if (a_number && b_number) {
    if (a.size() != b.size()) return a.size() <=> b.size();  // no leading zeros: longer is larger
    // Digits of equal length sort as text in the order of their values, so no conversion is needed
    // and no size can overflow.
    return a <=> b;
  }
  if (a_number != b_number) return a_number ? std::strong_ordering::less : std::strong_ordering::greater;
  return a <=> b;
}

std::string joined(const std::vector<std::string>& list) {
  std::string text;
  for (const auto& part : list) {
    // Testing the text for emptiness is enough to place the dots, because parsed identifiers are
    // never empty.
    if (!text.empty()) text += '.';
    text += part;
  }
  return text;
}

}  // namespace

std::optional<SemanticVersion> parse_semantic_version(std::string_view text) {
  SemanticVersion version;
  // The build part goes first because it may hold dashes: in "1.0.0+a-b" the dash belongs to the
  // build and starts no pre-release.
  const std::size_t plus = text.find('+');
  if (plus != std::string_view::npos) {
    auto build = identifiers(text.substr(plus + 1), false);
    if (!build) return std::nullopt;
    version.build = std::move(*build);
    text = text.substr(0, plus);
  }
  // The first dash divides; later ones stay in the identifiers, so "1.0.0-x-y" has the pre-release
  // "x-y".
  const std::size_t dash = text.find('-');
  if (dash != std::string_view::npos) {
    auto pre = identifiers(text.substr(dash + 1), true);
    if (!pre) return std::nullopt;
    version.pre_release = std::move(*pre);
    text = text.substr(0, dash);
  }
  std::uint64_t* numbers[] = {&version.major, &version.minor, &version.patch};
  for (int i = 0; i < 3; ++i) {
    const std::size_t dot = text.find('.');
    if ((i < 2) == (dot == std::string_view::npos)) return std::nullopt;
    const auto value = number_part(text.substr(0, dot));
    if (!value) return std::nullopt;
    *numbers[i] = *value;
    text = i < 2 ? text.substr(dot + 1) : std::string_view();
  }
  return version;
}

std::string semantic_version_text(const SemanticVersion& version) {
  std::string text = std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
                     std::to_string(version.patch);
  if (!version.pre_release.empty()) text += "-" + joined(version.pre_release);
  if (!version.build.empty()) text += "+" + joined(version.build);
  return text;
}

std::strong_ordering semantic_precedence(const SemanticVersion& a, const SemanticVersion& b) {
  if (auto c = a.major <=> b.major; c != 0) return c;
  if (auto c = a.minor <=> b.minor; c != 0) return c;
  if (auto c = a.patch <=> b.patch; c != 0) return c;
  if (a.pre_release.empty() || b.pre_release.empty()) {
    // True orders above false, so 1.0.0 comes out greater than 1.0.0-rc, and two versions without
    // a pre-release are equal.
    return a.pre_release.empty() <=> b.pre_release.empty();
  }
  const std::size_t common = std::min(a.pre_release.size(), b.pre_release.size());
  for (std::size_t i = 0; i < common; ++i) {
    // The first difference decides: for rc.2 and rc.10 "rc" is equal, then "2" is shorter than
    // "10", so rc.2 is the lower one.
    if (auto c = identifier_order(a.pre_release[i], b.pre_release[i]); c != 0) return c;
  }
  return a.pre_release.size() <=> b.pre_release.size();
}

bool release_is_newer(const SemanticVersion& running, const SemanticVersion& release) {
  // Equal precedence is not newer, so a release differing from the running version only in build
  // metadata is not offered.
  return semantic_precedence(release, running) == std::strong_ordering::greater;
}

}  // namespace vorin
