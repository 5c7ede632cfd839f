/*
 * Writes front matter whose values survive a round trip through the program's own YAML reader.
 * Instead of listing the texts YAML treats specially, it writes a value plain, reads it back, and
 * falls back to a quoted string when the result differs. Keys get no such care and are written as
 * given, so callers must pass ones that are plain YAML. The space squashing stands apart from this
 * and shortens free text.
 */
#include "core/research/front_matter_block.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "platform/json/json_string_escape.hpp"
#include "platform/unicode/char_properties.hpp"
#include "platform/unicode/trim.hpp"
#include "platform/yaml/yaml_reader.hpp"
#include "platform/yaml/yaml_scalar.hpp"

namespace vorin {
namespace {

// The one-line document "k: <value>" reads as a mapping whose one key "k" holds this very text.
bool reads_back_plain(std::string_view value) {
  // The type check turns away 12, which YAML resolves to a number. The text comparison turns away
  // "a # b", where YAML starts a comment and keeps only "a".
  auto read = read_yaml("k: " + std::string(value) + "\n");
  if (!read.ok()) return false;
  const YamlNode& root = read.value();
  if (!root.is_mapping() || root.entries.size() != 1) return false;
  const YamlEntry& entry = root.entries.front();
  if (!entry.key.is_scalar() || entry.key.text != "k") return false;
  const YamlNode& node = entry.value;
  if (!node.is_scalar() || node.quoted() || !node.tag.empty()) return false;
  return resolve_scalar(node).type == YamlScalarType::Text && node.text == value;
}

}  // namespace

std::string front_matter_block(const std::vector<FrontMatterField>& fields) {
  std::string out = "---\n";
  for (const FrontMatterField& field : fields) {
    if (!field.value) continue;
    out += field.key;
    out += ": ";
    out += front_matter_scalar(*field.value);
    out += '\n';
  }
  out += "---\n";
  return out;
}

std::string front_matter_scalar(std::string_view value) {
  // Control characters are never written plain: YAML streams may not hold them.
  const bool has_control = std::any_of(value.begin(), value.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
  // The cheap tests come first, so the YAML reader runs only on values that pass them.
  const bool plain = !value.empty() && trim_white_space(value).size() == value.size() && !has_control &&
                     reads_back_plain(value);
  if (plain) return std::string(value);
  std::string quoted;
  append_json_string(quoted, value);
  return quoted;
}

// A space is held back until another character follows, and it counts toward the limit. "a  b"
// with limit 3 gives "a b"; with limit 2 the space uses up the limit and the last trim leaves "a".
std::string squash_spaces_limit(std::string_view text, std::size_t limit) {
  std::string squashed;
  bool pending_space = false;
  std::size_t chars = 0;
  for (std::size_t pos = 0; pos < text.size() && chars < limit;) {
    char32_t c = 0;
    std::size_t length = decode_utf8(text, pos, c);
    if (length == 0) {  // not UTF-8: a replacement character
      c = 0xFFFD;
      length = 1;
    }
    const std::string_view piece = text.substr(pos, length);
    pos += length;
    if (is_white_space(c)) {
      pending_space = !squashed.empty();
      continue;
    }
    if (pending_space) {
      squashed += ' ';
      pending_space = false;
      if (++chars == limit) break;
    }
    // A replacement character that was really in the text is three bytes long and is copied as it
    // is; a one-byte piece marks a byte that did not decode.
    if (c == 0xFFFD && piece.size() == 1) {
      append_utf8(squashed, c);
    } else {
      squashed += piece;
    }
    ++chars;
  }
  return std::string(trim_white_space(squashed));
}

}  // namespace vorin
