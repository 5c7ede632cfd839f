/*
 * Judges a fetched body in three independent steps: what its Content-Type header declares, what
 * kind its first bytes show, and how its bytes become text. The charset that parse_content_type
 * finds can be handed to decode_page_text, which turns to the page's meta tags only when that
 * charset is absent or unknown. Nothing here keeps state between calls, and doubtful input leads
 * to an empty answer or to UTF-8 rather than to an error.
 */
#include "core/clipping/clip_content.hpp"

#include "base/ascii.hpp"
#include "core/research/research_classify.hpp"
#include "platform/encoding/encoding_labels.hpp"
#include "platform/encoding/text_encoding.hpp"

namespace vorin {
namespace {

bool is_white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string_view trim_white(std::string_view text) {
  while (!text.empty() && is_white(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_white(text.back())) text.remove_suffix(1);
  return text;
}

bool is_label_byte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ':' || c == '.';
}

// The label of the first meta tag in the first 4,096 bytes that declares a charset.
std::optional<std::string> meta_charset(std::string_view bytes) {
  // The scan runs on a lowered copy, so tag, attribute and label match in whatever case the page
  // writes them, and the returned label is lower case.
  const std::string scan = ascii_lowered(bytes.substr(0, 4096));
  std::size_t from = 0;
  while (true) {
    const std::size_t meta = scan.find("<meta", from);
    if (meta == std::string::npos) return std::nullopt;
    std::size_t end = scan.find('>', meta);
    // A tag cut off by the 4,096 byte limit is still searched up to the cut.
    if (end == std::string::npos) end = scan.size();
    const std::string_view tag = std::string_view(scan).substr(meta, end - meta);
    if (const std::size_t charset = tag.find("charset"); charset != std::string_view::npos) {
      std::size_t i = charset + 7;
      while (i < tag.size() && is_white(tag[i])) ++i;
      if (i < tag.size() && tag[i] == '=') {
        ++i;
        while (i < tag.size() && is_white(tag[i])) ++i;
        if (i < tag.size() && tag[i] == '"') ++i;
        if (i < tag.size() && tag[i] == '\'') ++i;
        std::size_t j = i;
        while (j < tag.size() && is_label_byte(tag[j])) ++j;
        // With charset="utf-8", i stands past the opening quote and j stops at the closing one,
        // which gives utf-8. An empty label is passed over and the search goes on with the next
        // meta tag.
        if (j > i) return std::string(tag.substr(i, j - i));
      }
    }
    from = std::max(end, meta + 1);
  }
}

}  // namespace

ContentTypeHeader parse_content_type(std::string_view value) {
  ContentTypeHeader header;
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\t') || byte > 0x7E) return header;
  }
  const std::size_t semicolon = value.find(';');
  const std::string media = ascii_lowered(trim_white(value.substr(0, semicolon)));
  if (media.empty()) return header;
  header.media_type = media;
  // The first charset parameter wins: text/html; Charset="UTF-8" gives the type text/html and the
  // charset UTF-8, its case kept.
  std::size_t at = semicolon;
  while (at != std::string_view::npos) {
    const std::size_t next = value.find(';', at + 1);
    const std::string_view parameter = value.substr(at + 1, next == std::string_view::npos ? next : next - at - 1);
    const std::size_t equals = parameter.find('=');
    if (equals != std::string_view::npos && ascii_lowered(trim_white(parameter.substr(0, equals))) == "charset") {
      std::string_view charset = trim_white(parameter.substr(equals + 1));
      while (!charset.empty() && (charset.front() == '"' || charset.front() == '\'')) charset.remove_prefix(1);
      while (!charset.empty() && (charset.back() == '"' || charset.back() == '\'')) charset.remove_suffix(1);
      header.charset = std::string(charset);
      break;
    }
    at = next;
  }
  return header;
}

std::optional<std::string> clip_kind_of_content_type(std::string_view bytes) {
  bytes = bytes.substr(0, 512);
  if (is_pdf_bytes(bytes)) return "application/pdf";
  if (const auto picture = sniff_picture_kind(bytes)) {
    if (*picture == "png") return "image/png";
    if (*picture == "jpg") return "image/jpeg";
    if (*picture == "gif") return "image/gif";
    return "image/webp";
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  while (!bytes.empty() && is_white(bytes.front())) bytes.remove_prefix(1);
  // One opening angle bracket is enough, so other XML is reported as text/html too.
  if (bytes.starts_with('<')) return "text/html";
  return std::nullopt;
}

std::string decode_page_text(std::string_view bytes, const std::optional<std::string>& header_charset, bool scan_meta) {
  if (const auto bom = sniff_bom(bytes)) return decode_text(bytes.substr(bom->length), bom->encoding, false);
  TextEncoding encoding = TextEncoding::utf8;
  // A header label that names no known encoding falls through to the meta tag, as if the header
  // had none.
  if (const auto named = header_charset ? encoding_for_label(*header_charset) : std::nullopt) {
    encoding = *named;
  } else if (const auto label = scan_meta ? meta_charset(bytes) : std::nullopt) {
    encoding = encoding_for_label(*label).value_or(TextEncoding::utf8);
    // The tag was found by reading the bytes as ASCII, so the page cannot be UTF-16, whatever its
    // label says.
    if (encoding == TextEncoding::utf16le || encoding == TextEncoding::utf16be) encoding = TextEncoding::utf8;
  }
  return decode_text(bytes, encoding, false);
}

}  // namespace vorin
