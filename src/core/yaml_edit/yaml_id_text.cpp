/*
 * Derives the id of a list entry from a yaml-cpp node. The scalar's text is first resolved to
 * null, boolean, number or string, and numbers are brought to a decimal spelling, so 0x1F and 31
 * give the same id. A bare scalar entry then has to be a string, while the id under a mapping's
 * key may also be a number or a boolean.
 */
#include "core/yaml_edit/yaml_id_text.hpp"

#include <charconv>
#include <cstdint>
#include <regex>

namespace vorin {
namespace {

// yaml-cpp gives an unquoted scalar without an explicit tag the tag "?", so a quoted "5" is not
// plain and stays a string.
bool is_plain(const YAML::Node& node) { return node.Tag() == "?"; }

// The decimal form of a plain scalar that is a YAML 1.2 integer or float;
// none when it is not a number.
std::optional<std::string> number_text(const std::string& s) {
  static const std::regex decimal("[-+]?[0-9]+");
  static const std::regex octal("0o[0-7]+");
  static const std::regex hex("0x[0-9a-fA-F]+");
  static const std::regex floating("[-+]?(\\.[0-9]+|[0-9]+(\\.[0-9]*)?)([eE][-+]?[0-9]+)?");
  auto integer = [](std::string_view digits, int base, bool negative) -> std::optional<std::string> {
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    // Zero drops its sign, so "-0" and "0" give the same id.
    if (value == 0) negative = false;
    return (negative ? "-" : "") + std::to_string(value);
  };
  if (std::regex_match(s, decimal)) {
    const bool negative = s[0] == '-';
    const std::size_t skip = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (auto text = integer(std::string_view(s).substr(skip), 10, negative)) return text;
  } else if (std::regex_match(s, octal)) {
    // Octal and hex have no float reading to fall back on: beyond 64 bits they give none, and
    // resolve then keeps the text as a string.
    return integer(std::string_view(s).substr(2), 8, false);
  } else if (std::regex_match(s, hex)) {
    return integer(std::string_view(s).substr(2), 16, false);
  } else if (!std::regex_match(s, floating)) {
    return std::nullopt;
  }
  // A float, or an integer too large for 64 bits.
  double value = 0;
  // std::from_chars accepts a minus sign but no plus sign, so "+1.50" is read from the "1" on and
  // comes out as "1.5".
  const char* first = s.data() + (s[0] == '+' ? 1 : 0);
  const auto [end, ec] = std::from_chars(first, s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  char buffer[64];
  // This writes the shortest text that reads back as the same double, at most 24 characters, so
  // the buffer is large enough.
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, written.ptr);
}

// A scalar as YAML 1.2's core schema reads it.
struct Scalar {
  enum class Kind { Null, Bool, Number, String } kind;
  std::string text;  // the id text of a boolean, number or string
};

Scalar resolve(const YAML::Node& node) {
  const std::string& s = node.Scalar();
  if (!is_plain(node)) return {Scalar::Kind::String, s};
  if (s == "true" || s == "True" || s == "TRUE") return {Scalar::Kind::Bool, "true"};
  if (s == "false" || s == "False" || s == "FALSE") return {Scalar::Kind::Bool, "false"};
  if (s.empty() || s == "~" || s == "null" || s == "Null" || s == "NULL") return {Scalar::Kind::Null, ""};
  if (auto number = number_text(s)) return {Scalar::Kind::Number, *number};
  return {Scalar::Kind::String, s};
}

}  // namespace

std::optional<std::string> yaml_id_text(const YAML::Node& entry) {
  try {
    if (entry.IsScalar()) {
      Scalar scalar = resolve(entry);
      if (scalar.kind != Scalar::Kind::String) return std::nullopt;
      return std::move(scalar.text);
    }
    if (!entry.IsMap()) return std::nullopt;
    // On a const node the lookup adds no entry; a missing key gives a node that tests false.
    const YAML::Node id = entry["id"];
    if (!id || !id.IsScalar()) return std::nullopt;
    Scalar scalar = resolve(id);
    if (scalar.kind == Scalar::Kind::Null) return std::nullopt;
    return std::move(scalar.text);
  } catch (const YAML::Exception&) {
    return std::nullopt;
  }
}

}  // namespace vorin
