#pragma once
// A board coordinate or size: any JSON number, rounded to the nearest whole
// number (halves away from zero) and held within the signed 32-bit range, so
// that boards drawn by other tools with fractional positions still open. A
// value that is not finite is refused.

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/json/json_codec.hpp"

namespace vorin {

struct BoardCoordinate {
  // Written and typed as a plain number.
  static constexpr bool is_json_number = true;
  std::int32_t value = 0;
  bool operator==(const BoardCoordinate&) const = default;
};

inline constexpr std::string_view kCoordinateNotFinite = "coordinate is not finite";

// Rounded half away from zero, then clamped to the 32-bit range; none for NaN or an infinity.
inline std::optional<std::int32_t> board_coordinate_of(double number) {
  if (!std::isfinite(number)) return std::nullopt;
  const double rounded = std::round(number);
  if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(rounded);
}

template <>
struct JsonCodec<BoardCoordinate> {
  static void write(JsonWriter& w, const BoardCoordinate& c) { w.write_int(c.value); }
  template <class S>
  static bool read(S& src, BoardCoordinate& out) {
    JsonNumber n;
    if (!src.read_number(n, "i32")) return false;
    constexpr double lowest = static_cast<double>(std::numeric_limits<std::int32_t>::min());
    constexpr double highest = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    switch (n.kind) {
      case JsonNumber::Kind::unsigned_integer:
        out.value = n.u > static_cast<std::uint64_t>(highest) ? std::numeric_limits<std::int32_t>::max()
                                                              : static_cast<std::int32_t>(n.u);
        return true;
      case JsonNumber::Kind::signed_integer:
        out.value = n.i < static_cast<std::int64_t>(lowest)    ? std::numeric_limits<std::int32_t>::min()
                    : n.i > static_cast<std::int64_t>(highest) ? std::numeric_limits<std::int32_t>::max()
                                                               : static_cast<std::int32_t>(n.i);
        return true;
      case JsonNumber::Kind::floating: break;
    }
    const auto value = board_coordinate_of(n.f);
    if (!value) {
      src.fail(std::string(kCoordinateNotFinite));
      src.fix_position();
      return false;
    }
    out.value = *value;
    return true;
  }
};

}  // namespace vorin
