/*
 * Reads trimmed texts out of a mapping and tidies lists of texts. Both lookups go through
 * scalar_text, so a single value and a list item follow the same rules. A missing key and an
 * unusable value look the same to the caller: no text, or an empty list.
 */
#include "core/values/mapping_text.hpp"

#include <algorithm>

#include "core/values/json_scalar_text.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

std::optional<std::string> scalar_text(const PlainValue& value) {
  // Keeps lists, mappings and null out before the conversion; a number can still fail below when
  // it is not finite.
  if (!value.is_string() && !value.is_number() && !value.is_boolean()) return std::nullopt;
  auto text = json_scalar_to_string(value);
  if (!text) return std::nullopt;
  std::string trimmed(trim_white_space(*text));
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}

}  // namespace

std::optional<std::string> mapping_get_text(const PlainMap& mapping, std::string_view key) {
  const auto it = mapping.find(std::string(key));
  if (it == mapping.end()) return std::nullopt;
  return scalar_text(it->second);
}

std::vector<std::string> mapping_get_text_list(const PlainMap& mapping, std::string_view key) {
  std::vector<std::string> texts;
  const auto it = mapping.find(std::string(key));
  if (it == mapping.end()) return texts;
  // Unusable items are skipped, so positions can shift: ["a", " ", 2] gives "a" and "2".
  if (it->second.is_array()) {
    for (const PlainValue& item : it->second)
      if (auto text = scalar_text(item)) texts.push_back(std::move(*text));
  } else if (auto text = scalar_text(it->second)) {
    texts.push_back(std::move(*text));
  }
  return texts;
}

std::vector<std::string> clean_text_list(const std::vector<std::string>& texts) {
  std::vector<std::string> out;
  for (const std::string& text : texts) {
    std::string trimmed(trim_white_space(text));
    // Compares after trimming, so " a" and "a" count as repeats. The search is linear over what
    // was kept, which suits short lists.
    if (trimmed.empty() || std::find(out.begin(), out.end(), trimmed) != out.end()) continue;
    out.push_back(std::move(trimmed));
  }
  return out;
}

}  // namespace vorin
