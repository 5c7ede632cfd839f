#pragma once
// The installed font families as the front end lists them, and the process-wide cache.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/result.hpp"

namespace vorin {

// One face as the platform font database lists it: its first family name, if any.
struct FontFace {
  std::optional<std::string> family;
  bool monospace = false;
};

struct SystemFont {
  std::string family;
  bool monospace = false;
  bool operator==(const SystemFont&) const = default;
};

// {"family": ..., "monospace": ...}
nlohmann::ordered_json system_font_to_json(const SystemFont& font);
nlohmann::ordered_json system_fonts_to_json(const std::vector<SystemFont>& fonts);

// One entry per family (names trimmed; empty ones and those beginning with "." skipped;
// letter case folded, first spelling kept; monospace only when every face is), sorted by the
// lower-cased name's bytes.
std::vector<SystemFont> fold_font_faces(const std::vector<FontFace>& faces);

// The list from the cache, or from `scan` (stored once; the first stored list wins). A failed
// scan is the io error with its text and leaves the cache empty.
using FontScan = std::function<Result<std::vector<FontFace>, std::string>()>;
Result<std::vector<SystemFont>, IpcError> cached_system_fonts(const FontScan& scan);

}  // namespace vorin
