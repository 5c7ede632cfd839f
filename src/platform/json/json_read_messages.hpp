#pragma once
// The fixed texts of reading errors, and how a found value is described in them.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vorin {

// A number as read: the integer kinds when it is written as one and fits.
struct JsonNumber {
  enum class Kind { unsigned_integer, signed_integer, floating };
  Kind kind = Kind::unsigned_integer;
  std::uint64_t u = 0;
  std::int64_t i = 0;
  double f = 0;
};

// "boolean `true`", "integer `5`", "floating point `1.5`", "string \"abc\"",
// "null", "sequence", "map".
std::string describe_json_bool(bool value);
std::string describe_json_number(const JsonNumber& number);
std::string describe_json_string(std::string_view text);
std::string describe_json_value(const nlohmann::json& value);

// "`a`", "`a` or `b`", "one of `a`, `b`, `c`".
std::string expected_one_of(std::span<const std::string_view> names);

std::string missing_field_message(std::string_view key);
std::string duplicate_field_message(std::string_view key);
std::string invalid_type_message(std::string_view found, std::string_view expecting);
std::string invalid_value_message(std::string_view found, std::string_view expecting);
std::string invalid_length_message(std::size_t length, std::string_view expecting);
// "unknown variant `x`, expected ..." or "..., there are no variants".
std::string unknown_variant_message(std::string_view name, std::span<const std::string_view> names);
// "unknown field `x`, expected ..." or "..., there are no fields".
std::string unknown_field_message(std::string_view name, std::span<const std::string_view> names);
// "struct X with 3 elements" (prefix "struct", "tuple struct" or "struct variant").
std::string elements_expecting(std::string_view prefix, std::string_view name, std::size_t count);

}  // namespace vorin
