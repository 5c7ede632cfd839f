/*
 * Recognises theme files by name and reduces an imported name to a short ASCII one, so "Café
 * Noir.JSON" becomes "cafe-noir.json".
 */
#include "core/themes/theme_names.hpp"

#include "base/ascii.hpp"
#include "platform/unicode/normalization.hpp"

namespace vorin {
namespace {

constexpr std::string_view kJsonExtension = ".json";
constexpr std::size_t kMaxStem = 40;

void trim_dashes(std::string& text) {
  const std::size_t first = text.find_first_not_of('-');
  if (first == std::string::npos) {
    text.clear();
    return;
  }
  // The tail goes first, while `first` still fits the text.
  text.erase(text.find_last_not_of('-') + 1);
  text.erase(0, first);
}

}  // namespace

bool has_json_extension(std::string_view name) {
  if (name.size() <= kJsonExtension.size()) return false;
  return ascii_lowered(name.substr(name.size() - kJsonExtension.size())) == kJsonExtension;
}

bool is_theme_file(std::string_view name) { return !name.starts_with('.') && has_json_extension(name); }

std::string theme_target_name(std::string_view source_name) {
  std::string_view stem = source_name;
  if (has_json_extension(stem)) stem.remove_suffix(kJsonExtension.size());
  std::string out;
  for (const char c : to_nfkd(stem)) {
    const auto byte = static_cast<unsigned char>(c);
    // Decomposition leaves an accent as a separate non-ASCII character. Dropping it without a dash
    // keeps the word whole.
    if (byte >= 0x80) continue;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      out += ascii_lower(c);
    } else if (!out.ends_with('-')) {
      out += '-';
    }
  }
  trim_dashes(out);
  // The text is pure ASCII here, so a cut by bytes cannot split a character.
  if (out.size() > kMaxStem) out.resize(kMaxStem);
  // The cut can leave a dash at the end, hence the second trim.
  trim_dashes(out);
  if (out.empty()) out = "theme";
  return out + std::string(kJsonExtension);
}

}  // namespace vorin
