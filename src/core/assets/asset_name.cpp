/*
 * Folds a picture's name to a short ASCII stem and adds part of a content hash, which keeps
 * pictures of the same name but different bytes apart. slug_chars is separate: it replaces
 * characters one for one and shortens nothing.
 */
#include "core/assets/asset_name.hpp"

#include "platform/unicode/normalization.hpp"
#include "base/utf8.hpp"

namespace vorin {
namespace {

constexpr std::size_t kStemLimit = 40;
constexpr std::size_t kHashDigits = 12;

bool is_ascii_alnum(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string_view trim_dashes(std::string_view text) {
  while (!text.empty() && text.front() == '-') text.remove_prefix(1);
  while (!text.empty() && text.back() == '-') text.remove_suffix(1);
  return text;
}

}  // namespace

std::string asset_name_stem(std::string_view name) {
  // A dot in first place is no extension: ".png" gives the stem "png".
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && dot != 0) name = name.substr(0, dot);
  std::string folded;
  bool in_run = false;
  // Decomposing splits an accented letter into its base letter and a mark, and the mark is then
  // dropped: "Café 1.png" becomes "cafe-1".
  for (char c : to_nfd(name)) {
    if (static_cast<unsigned char>(c) >= 0x80) continue;  // accents and other scripts drop out
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      folded += c;
      in_run = false;
    } else if (!in_run) {
      folded += '-';
      in_run = true;
    }
  }
  std::string_view stem = trim_dashes(folded);
  // Trimmed again because the cut may leave a dash at the end: 39 letters, a dash and more text
  // give 39 characters.
  stem = trim_dashes(stem.substr(0, kStemLimit));
  return stem.empty() ? std::string("image") : std::string(stem);
}

std::string asset_file_name(std::string_view name, std::string_view content_hash, std::string_view extension) {
  std::string out = asset_name_stem(name);
  out += '-';
  out += content_hash.substr(0, kHashDigits);
  out += '.';
  out += extension;
  return out;
}

std::string slug_chars(std::string_view text) {
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t c = 0;
    const std::size_t length = decode_utf8(text, pos, c);
    if (length == 1 && (is_ascii_alnum(c) || c == '.' || c == '_' || c == '-')) {
      out += static_cast<char>(c);
    } else {
      out += '-';
    }
    // Bytes that don't decode are passed one at a time, so the loop moves on.
    pos += length == 0 ? 1 : length;
  }
  return out;
}

}  // namespace vorin
