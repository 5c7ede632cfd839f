#pragma once
// The unqualified name of a C++ type ("NodeKind" for vorin::NodeKind), read
// from the compiler's text of a function signature. Plain enums carry no name
// in their JSON form; their TypeScript type takes the C++ name, and a JSON
// shape (platform/json/json_shape.hpp) names its declared types by it.

#include <string_view>

namespace vorin {

template <class T>
constexpr std::string_view cpp_type_name() {
  std::string_view text = __PRETTY_FUNCTION__;  // "... [with T = vorin::NodeKind; ...]" or "... [T = vorin::NodeKind]"
  const std::size_t start = text.find("T = ") + 4;
  text = text.substr(start);
  text = text.substr(0, text.find_first_of(";]"));
  const std::size_t scope = text.rfind("::");
  return scope == std::string_view::npos ? text : text.substr(scope + 2);
}

}  // namespace vorin
