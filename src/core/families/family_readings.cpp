/*
 * Looks up the kana reading of a name part and cuts readings down to their opening sounds, by code
 * point rather than by byte.
 */
#include "core/families/family_readings.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "core/names/names_data.hpp"

namespace vorin {
namespace {

bool is_small_kana(char32_t c) {
  return c == U'ゃ' || c == U'ゅ' || c == U'ょ' || c == U'ぁ' || c == U'ぃ' || c == U'ぅ' || c == U'ぇ' || c == U'ぉ';
}

}  // namespace

std::optional<std::string> reading_of(const NamesData& data, const NamePart& part) {
  if (part.native) return part.native;
  const auto culture = data.cultures.find(part.culture);
  if (culture == data.cultures.end()) return std::nullopt;
  // The first entry with the same text decides, even when it carries no reading.
  for (const Name& name : names_list_for(culture->second, part.kind)) {
    if (name.t == part.text) return name.n;
  }
  return std::nullopt;
}

std::vector<char32_t> code_points(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t c = 0;
    // Advancing at least one byte keeps the loop moving when nothing was decoded.
    pos += std::max<std::size_t>(decode_utf8(text, pos, c), 1);
    out.push_back(c);
  }
  return out;
}

std::optional<std::string> reading_prefix(std::string_view reading) {
  const auto chars = code_points(reading);
  std::size_t i = 0;
  // きょうこ gives きょう: き takes the small ょ with it, and う is the second mora.
  for (int mora = 0; mora < 2; ++mora) {
    if (i >= chars.size()) return std::nullopt;
    ++i;
    while (i < chars.size() && is_small_kana(chars[i])) ++i;
  }
  std::string prefix;
  for (std::size_t k = 0; k < i; ++k) append_utf8(prefix, chars[k]);
  return prefix;
}

}  // namespace vorin
