/*
 * Looks up keys in parsed JSON and answers a missing key or a wrong type with null, none or false.
 * reply_member does the lookup, and the other functions add their type checks to it. The pointers
 * and views returned refer into the caller's document, so it must outlive them unchanged.
 */
#include "core/ai/reply_fields.hpp"

#include <algorithm>
#include <limits>

namespace vorin {

const nlohmann::json* reply_member(const nlohmann::json& value, std::string_view key) {
  if (!value.is_object()) return nullptr;
  const auto found = value.find(key);
  return found == value.end() ? nullptr : &*found;
}

const nlohmann::json* reply_array(const nlohmann::json& value, std::string_view key) {
  const nlohmann::json* member = reply_member(value, key);
  return member != nullptr && member->is_array() ? member : nullptr;
}

std::optional<std::string_view> reply_text(const nlohmann::json& value, std::string_view key) {
  const nlohmann::json* member = reply_member(value, key);
  if (member == nullptr || !member->is_string()) return std::nullopt;
  return std::string_view(member->get_ref<const std::string&>());
}

std::optional<std::string_view> reply_non_empty_text(const nlohmann::json& value, std::string_view key) {
  const auto text = reply_text(value, key);
  return text && !text->empty() ? text : std::nullopt;
}

std::optional<std::uint32_t> reply_count(const nlohmann::json& value, std::string_view key) {
  const nlohmann::json* member = reply_member(value, key);
  // Floating-point values are refused, even a whole one such as 5.0.
  if (member == nullptr || !member->is_number_integer()) return std::nullopt;
  // Negative values must go before the unsigned read below, where -1 would wrap to a huge number
  // and be held at the maximum.
  if (!member->is_number_unsigned() && member->get<std::int64_t>() < 0) return std::nullopt;
  const auto count = member->get<std::uint64_t>();
  // 5000000000 becomes 4294967295 instead of wrapping to a small count.
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(count, std::numeric_limits<std::uint32_t>::max()));
}

bool reply_array_holds(const nlohmann::json& value, std::string_view key, std::string_view item) {
  const nlohmann::json* array = reply_array(value, key);
  // Elements that are not strings are passed over and do not spoil the match.
  return array != nullptr && std::any_of(array->begin(), array->end(), [&](const nlohmann::json& element) {
           return element.is_string() && element.get_ref<const std::string&>() == item;
         });
}

}  // namespace vorin
