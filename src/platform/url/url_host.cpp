/*
 * Turns the host part of an address into a UrlHost, and numeric addresses into text and back.
 * parse_url_host sends bracketed text to the IPv6 parser, hosts marked opaque to a byte check with
 * percent-encoding, and the rest through decoding, mapping to ASCII and a byte check; only then
 * does the last label decide between a domain and an IPv4 address. The text of a numeric address
 * is rebuilt from its value, so different spellings of one address give the same text. The only
 * shared state is the ICU mapper, opened at first need.
 */
#include "platform/url/url_host.hpp"

#include <unicode/uidna.h>

#include <mutex>
#include <vector>

#include "base/ascii.hpp"
#include "base/utf8.hpp"
#include "platform/url/url_percent.hpp"

namespace vorin {
namespace {

bool is_forbidden_host_byte(unsigned char c) {
  switch (c) {
    case 0x00: case '\t': case '\n': case '\r': case ' ': case '#': case '/': case ':': case '<': case '>':
    case '?': case '@': case '[': case '\\': case ']': case '^': case '|':
      return true;
    default:
      return false;
  }
}

// A '%' is refused too: the host has been decoded by now, so one still present may come from "%25"
// or from a broken escape.
bool is_forbidden_domain_byte(unsigned char c) {
  return is_forbidden_host_byte(c) || c <= 0x1F || c == '%' || c == 0x7F;
}

// One IPv4 part: decimal, octal with a leading 0, hexadecimal with 0x; saturates above 2^32.
std::optional<std::uint64_t> parse_ipv4_number(std::string_view input) {
  if (input.empty()) return std::nullopt;
  int radix = 10;
  // The size test keeps a lone "0" decimal, while "0x" with no digits after it reads as 0.
  if (input.size() >= 2 && input[0] == '0' && (input[1] == 'x' || input[1] == 'X')) {
    input.remove_prefix(2);
    radix = 16;
  } else if (input.size() >= 2 && input[0] == '0') {
    input.remove_prefix(1);
    radix = 8;
  }
  std::uint64_t value = 0;
  for (const char c : input) {
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return std::nullopt;
    // Refuses "08" as octal, and "1f" without its 0x.
    if (digit >= radix) return std::nullopt;
    value = value * radix + digit;
    // The cap is above the largest limit parse_ipv4_address applies (2^32) and leaves room for one
    // more digit in 64 bits, so a very long number cannot wrap round to a small valid one.
    if (value > (std::uint64_t{1} << 40)) value = std::uint64_t{1} << 40;
  }
  return value;
}

// Gives at least one part, an empty one for empty input, so callers may use back() at once. The
// parts are views into `input`.
std::vector<std::string_view> split_dots(std::string_view input) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = input.find('.', start);
    if (dot == std::string_view::npos) {
      parts.push_back(input.substr(start));
      return parts;
    }
    parts.push_back(input.substr(start, dot - start));
    start = dot + 1;
  }
}

// Decides whether the host has to be read as IPv4. One trailing dot is ignored, as in "1.2.3.4.".
bool ends_in_a_number(std::string_view input) {
  std::vector<std::string_view> parts = split_dots(input);
  if (parts.back().empty()) {
    if (parts.size() == 1) return false;
    parts.pop_back();
  }
  const std::string_view last = parts.back();
  if (!last.empty() && last.find_first_not_of("0123456789") == std::string_view::npos) return true;
  return parse_ipv4_number(last).has_value();
}

// Opened once, on first use, and kept for the life of the process; the static local is initialised
// by one thread while others wait. A failed open is remembered as null.
const UIDNA* uts46() {
  static UIDNA* idna = [] {
    UErrorCode error = U_ZERO_ERROR;
    UIDNA* made = uidna_openUTS46(UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII |
                                      UIDNA_NONTRANSITIONAL_TO_UNICODE,
                                  &error);
    return U_FAILURE(error) ? nullptr : made;
  }();
  return idna;
}

// Domain to ASCII with hyphen and DNS length checks off.
std::optional<std::string> domain_to_ascii(const std::string& domain) {
  const UIDNA* idna = uts46();
  if (idna == nullptr) return std::nullopt;
  // ICU reports these in info.errors although the call itself succeeds; they are masked out, so
  // "a..b" or a label over 63 bytes passes.
  constexpr std::uint32_t kIgnored = UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG |
                                     UIDNA_ERROR_DOMAIN_NAME_TOO_LONG | UIDNA_ERROR_LEADING_HYPHEN |
                                     UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;
  // A first guess at the size; if it is too short, ICU returns the needed length and the second
  // attempt uses that.
  std::string out(domain.size() * 4 + 64, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode error = U_ZERO_ERROR;
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    const int32_t length = uidna_nameToASCII_UTF8(idna, domain.data(), static_cast<int32_t>(domain.size()), out.data(),
                                                  static_cast<int32_t>(out.size()), &info, &error);
    if (error == U_BUFFER_OVERFLOW_ERROR) {
      out.assign(static_cast<std::size_t>(length) + 1, '\0');
      continue;
    }
    // Failures of the call arrive in `error`, faults of the name itself in info.errors, so both
    // are tested.
    if (U_FAILURE(error) || (info.errors & ~kIgnored) != 0) return std::nullopt;
    out.resize(static_cast<std::size_t>(length));
    return out;
  }
  return std::nullopt;
}

// The text is neither decoded nor mapped: letter case and existing escapes stay, and control and
// non-ASCII bytes are written as "%XX". Empty input is accepted here, unlike for domains.
std::optional<UrlHost> parse_opaque_host(std::string_view input) {
  for (const char c : input) {
    if (c != '%' && is_forbidden_host_byte(static_cast<unsigned char>(c))) return std::nullopt;
  }
  UrlHost host;
  host.kind = input.empty() ? UrlHostKind::empty : UrlHostKind::opaque;
  append_percent_encoded(host.text, input, UrlPercentSet::c0_control);
  return host;
}

}  // namespace

// The last part fills all the bytes the earlier ones leave. "1.2.3" has n = 3, so its last part
// must be under 2^16, and the sum 3 + (1 << 24) + (2 << 16) is 1.2.0.3.
std::optional<std::uint32_t> parse_ipv4_address(std::string_view input) {
  std::vector<std::string_view> parts = split_dots(input);
  // One trailing dot is allowed, and dropped before the parts are counted.
  if (parts.back().empty() && parts.size() > 1) parts.pop_back();
  if (parts.size() > 4) return std::nullopt;
  std::vector<std::uint64_t> numbers;
  for (const std::string_view part : parts) {
    const auto number = parse_ipv4_number(part);
    if (!number) return std::nullopt;
    numbers.push_back(*number);
  }
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
    if (numbers[i] > 255) return std::nullopt;
  }
  const std::size_t n = numbers.size();
  if (numbers.back() >= (std::uint64_t{1} << (8 * (5 - n)))) return std::nullopt;
  std::uint64_t address = numbers.back();
  for (std::size_t i = 0; i + 1 < n; ++i) address += numbers[i] << (8 * (3 - i));
  return static_cast<std::uint32_t>(address);
}

// Fills the eight pieces from left to right. `compress` notes the index after "::", which itself
// counts as one zero piece; the pieces read after it are moved to the end once the text is used
// up.
std::optional<std::array<std::uint16_t, 8>> parse_ipv6_address(std::string_view input) {
  std::array<std::uint16_t, 8> address{};
  int piece_index = 0;
  int compress = -1;
  std::size_t p = 0;
  // Reading past the end gives -1, which matches no character, so looking ahead needs no bounds
  // test.
  const auto at = [&](std::size_t i) -> int { return i < input.size() ? static_cast<unsigned char>(input[i]) : -1; };
  const auto hex = [](int c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  if (at(p) == ':') {
    if (at(p + 1) != ':') return std::nullopt;
    p += 2;
    ++piece_index;
    compress = piece_index;
  }
  while (at(p) != -1) {
    if (piece_index == 8) return std::nullopt;
    if (at(p) == ':') {
      // The colon after a piece is consumed with that piece, so one met here is the second of
      // "::", which may occur once.
      if (compress != -1) return std::nullopt;
      ++p;
      ++piece_index;
      compress = piece_index;
      continue;
    }
    int value = 0;
    int length = 0;
    while (length < 4 && hex(at(p)) >= 0) {
      value = value * 16 + hex(at(p));
      ++p;
      ++length;
    }
    if (at(p) == '.') {
      if (length == 0) return std::nullopt;
      p -= static_cast<std::size_t>(length);
      // The tail fills two pieces, so it can start at index 6 at the latest.
      if (piece_index > 6) return std::nullopt;
      int numbers_seen = 0;
      while (at(p) != -1) {
        int ipv4_piece = -1;
        if (numbers_seen > 0) {
          if (at(p) == '.' && numbers_seen < 4) ++p;
          else return std::nullopt;
        }
        if (at(p) < '0' || at(p) > '9') return std::nullopt;
        while (at(p) >= '0' && at(p) <= '9') {
          const int number = at(p) - '0';
          // A further digit after a leading 0 is refused, so "0" passes and "01" does not.
          if (ipv4_piece == -1) ipv4_piece = number;
          else if (ipv4_piece == 0) return std::nullopt;
          else ipv4_piece = ipv4_piece * 10 + number;
          if (ipv4_piece > 255) return std::nullopt;
          ++p;
        }
        // Two numbers share a piece: 127 then 1 give 0x7F * 0x100 + 1 = 0x7F01.
        address[piece_index] = static_cast<std::uint16_t>(address[piece_index] * 0x100 + ipv4_piece);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4) ++piece_index;
      }
      if (numbers_seen != 4) return std::nullopt;
      break;
    }
    if (at(p) == ':') {
      ++p;
      // A single colon at the end is refused: "1:" fails here, "1::" goes on.
      if (at(p) == -1) return std::nullopt;
    } else if (at(p) != -1) {
      return std::nullopt;
    }
    address[piece_index] = static_cast<std::uint16_t>(value);
    ++piece_index;
  }
  // Moves the pieces after "::" to the end, last one first, swapping zeros into their places. For
  // "1::2" the 2 sits at index 2 with compress 2 and piece_index 3, so one swap takes it to index
  // 7.
  if (compress != -1) {
    int swaps = piece_index - compress;
    piece_index = 7;
    while (piece_index != 0 && swaps > 0) {
      std::swap(address[piece_index], address[compress + swaps - 1]);
      --piece_index;
      --swaps;
    }
  } else if (piece_index != 8) {
    // Without "::" all eight pieces must be written out.
    return std::nullopt;
  }
  return address;
}

std::string ipv4_text(std::uint32_t address) {
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
         std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

std::string ipv6_text(const std::array<std::uint16_t, 8>& address) {
  // The first longest run of two or more zero pieces is written "::".
  int best_start = -1;
  // Starting at 1 keeps a lone zero piece from being shortened, and the strict comparison below
  // keeps the earlier of two equal runs.
  int best_length = 1;
  for (int i = 0; i < 8;) {
    if (address[i] != 0) {
      ++i;
      continue;
    }
    int j = i;
    while (j < 8 && address[j] == 0) ++j;
    if (j - i > best_length) {
      best_start = i;
      best_length = j - i;
    }
    i = j;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  bool ignore0 = false;
  for (int i = 0; i < 8; ++i) {
    if (ignore0 && address[i] == 0) continue;
    ignore0 = false;
    if (i == best_start) {
      // The piece before has already written its colon, so one more completes the "::" unless the
      // run starts the address.
      out += i == 0 ? "::" : ":";
      ignore0 = true;
      continue;
    }
    std::string piece;
    std::uint16_t value = address[i];
    // Runs at least once, so a zero piece outside the run is written "0".
    do {
      piece.insert(piece.begin(), kHex[value & 0xF]);
      value = static_cast<std::uint16_t>(value >> 4);
    } while (value != 0);
    out += piece;
    if (i != 7) out += ':';
  }
  return out;
}

std::optional<UrlHost> parse_url_host(std::string_view input, bool opaque) {
  // Tested before `opaque`, so bracketed IPv6 works for both kinds of scheme.
  if (!input.empty() && input.front() == '[') {
    if (input.back() != ']' || input.size() < 2) return std::nullopt;
    const auto address = parse_ipv6_address(input.substr(1, input.size() - 2));
    if (!address) return std::nullopt;
    UrlHost host;
    host.kind = UrlHostKind::ipv6;
    host.ipv6 = *address;
    host.text = "[" + ipv6_text(*address) + "]";
    return host;
  }
  if (opaque) return parse_opaque_host(input);
  // Decoding comes first, so "ex%61mple.com" and "example.com" give the same host.
  const std::string domain = lossy_utf8(url_percent_decode(input));
  std::optional<std::string> ascii;
  // Plain ASCII needs only lower case, so ICU is skipped. Labels with "xn--" hold encoded Unicode
  // that has to be validated, so they take the long way.
  bool plain = is_ascii(domain) && domain.find("xn--") == std::string::npos &&
               domain.find("XN--") == std::string::npos && domain.find("xN--") == std::string::npos &&
               domain.find("Xn--") == std::string::npos;
  if (plain) {
    ascii.emplace();
    for (const char c : domain) *ascii += ascii_lower(c);
  } else {
    ascii = domain_to_ascii(domain);
  }
  if (!ascii || ascii->empty()) return std::nullopt;
  // Checked this late because decoding and mapping can both bring in forbidden bytes: "%2F" has
  // become '/' by now.
  for (const char c : *ascii) {
    if (is_forbidden_domain_byte(static_cast<unsigned char>(c))) return std::nullopt;
  }
  UrlHost host;
  // There is no falling back to a domain: "a.1" ends in a number, fails as IPv4 and is refused.
  if (ends_in_a_number(*ascii)) {
    const auto address = parse_ipv4_address(*ascii);
    if (!address) return std::nullopt;
    host.kind = UrlHostKind::ipv4;
    host.ipv4 = *address;
    host.text = ipv4_text(*address);
    return host;
  }
  host.kind = UrlHostKind::domain;
  host.text = std::move(*ascii);
  return host;
}

}  // namespace vorin
