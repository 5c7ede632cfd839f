#pragma once
// Reading the fields of the book value the layout walks: a missing field, or
// one of another type, reads as empty, zero or false.

#include <string>

#include <nlohmann/json.hpp>

namespace vorin {

// The member of an object, or null.
const nlohmann::json& member(const nlohmann::json& node, const char* key);
std::string text_of(const nlohmann::json& node, const char* key);
double number_of(const nlohmann::json& node, const char* key, double fallback);
bool flag_of(const nlohmann::json& node, const char* key);

// Calls `each(marker, item)` for the items of a list node, in order: "1. ",
// "2. " ... from its start when ordered, a bullet otherwise.
template <typename Each>
void for_each_list_item(const nlohmann::json& node, Each each) {
  bool ordered = flag_of(node, "ordered");
  auto number = static_cast<long>(number_of(node, "start", 1));
  for (const nlohmann::json& item : member(node, "items"))
    each(ordered ? std::to_string(number++) + ". " : std::string("\u2022 "), item);
}

}  // namespace vorin
