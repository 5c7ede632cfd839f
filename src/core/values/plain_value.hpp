#pragma once
// Plain values: how records keep what they do not declare (null, a boolean, a
// number, a text, a list, or a map ordered by key in byte order).

#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace vorin {

using PlainValue = nlohmann::json;
using PlainMap = std::map<std::string, PlainValue>;

}  // namespace vorin
