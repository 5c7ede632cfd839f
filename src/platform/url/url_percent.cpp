/*
 * Writes bytes as "%XX" escapes where a set asks for it, and turns such escapes back into bytes.
 * The two are not exact opposites: encoding leaves '%' alone, while decoding resolves each
 * well-formed escape.
 */
#include "platform/url/url_percent.hpp"

namespace vorin {

bool in_percent_set(unsigned char byte, UrlPercentSet set) {
  // Control bytes, DEL and non-ASCII bytes are escaped in every set, so the lists below name only
  // printable characters.
  if (byte < 0x20 || byte > 0x7E) return true;
  const auto in = [byte](std::string_view chars) { return chars.find(static_cast<char>(byte)) != std::string_view::npos; };
  switch (set) {
    case UrlPercentSet::c0_control: return false;
    case UrlPercentSet::fragment: return in(" \"<>`");
    case UrlPercentSet::query: return in(" \"#<>");
    case UrlPercentSet::special_query: return in(" \"#<>'");
    case UrlPercentSet::path: return in(" \"#<>?`{}");
    case UrlPercentSet::userinfo: return in(" \"#<>?`{}/:;=@[\\]^|");
  }
  return true;
}

void append_percent_encoded(std::string& out, std::string_view bytes, UrlPercentSet set) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // No set holds '%', so existing escapes are not doubled: "%41" stays as it is.
    if (in_percent_set(byte, set)) {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
}

namespace {
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::string url_percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie within the text, so "%4" at the end stays.
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
      out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      // Decoded output is not read again: "%2541" gives "%41".
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace vorin
