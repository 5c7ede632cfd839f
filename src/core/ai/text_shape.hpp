#pragma once
// The text shape of a scene: a MinHash signature over word trigrams of
// title + "\n" + text, so that a small edit can be told from a rewrite.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorin {

struct TextShape {
  std::uint32_t windows = 0;  // capped at 4294967295
  std::array<std::uint32_t, 64> signature{};
  bool operator==(const TextShape&) const = default;
};

TextShape text_shape(std::string_view title, std::string_view text);

// "v1:" + the window count and the 64 values, 8 lower-case hex digits each (523 characters).
std::string shape_string(const TextShape& shape);
std::optional<TextShape> parse_shape_string(std::string_view text);

// Whether a stored shape and a current one are near enough for the memory to stand.
bool shapes_close(const TextShape& stored, const TextShape& current);

}  // namespace vorin
