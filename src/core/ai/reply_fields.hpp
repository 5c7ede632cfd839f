#pragma once
// Reading the keys of a provider's reply leniently: a reply is hostile input,
// and a key that is missing or of the wrong type reads as absent.

#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vorin {

// The value under `key` when `value` is an object holding it; else null.
const nlohmann::json* reply_member(const nlohmann::json& value, std::string_view key);

// The array under `key`, or null.
const nlohmann::json* reply_array(const nlohmann::json& value, std::string_view key);

// The text under `key`, or none; an empty text when `non_empty` is false only.
std::optional<std::string_view> reply_text(const nlohmann::json& value, std::string_view key);
std::optional<std::string_view> reply_non_empty_text(const nlohmann::json& value, std::string_view key);

// A whole non-negative number under `key`, held at 4294967295; else none.
std::optional<std::uint32_t> reply_count(const nlohmann::json& value, std::string_view key);

// Whether the array under `key` holds the text `item`.
bool reply_array_holds(const nlohmann::json& value, std::string_view key, std::string_view item);

}  // namespace vorin
