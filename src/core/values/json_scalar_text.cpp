/*
 * Turns single JSON values into text by testing their kind in turn, with an empty optional for
 * what has no scalar text.
 */
#include "core/values/json_scalar_text.hpp"

#include <cmath>

#include "platform/json/json_float_text.hpp"

namespace vorin {

std::optional<std::string> json_scalar_to_string(const nlohmann::json& value) {
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  // This test must come before the integer one, which nlohmann::json also answers true for
  // unsigned numbers: 18446744073709551615 does not fit the signed type read there.
  if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
  if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
  if (value.is_number_float()) {
    const double d = value.get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return json_float_text(d);
  }
  if (value.is_string()) return value.get<std::string>();
  return std::nullopt;
}

std::optional<std::string> opt_value_as_str(const nlohmann::json* value) {
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

}  // namespace vorin
