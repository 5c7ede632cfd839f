#pragma once
// Who the program is: the names and fixed values the shell and the data folders derive from.

#include <cstdint>
#include <string_view>

namespace vorin {

inline constexpr std::string_view kAppIdentifier = "app.vorin.Vorin";
inline constexpr std::string_view kProductName = "Vorin";
inline constexpr std::string_view kAppVersion = "0.1.0-beta.1";

// The window's background: opaque RGBA (15, 12, 10, 255).
struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Rgba&) const = default;
};
inline constexpr Rgba kWindowBackground{15, 12, 10, 255};

}  // namespace vorin
