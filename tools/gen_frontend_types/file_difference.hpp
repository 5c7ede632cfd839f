#pragma once
// Where two texts first differ, told by line: "line 12: committed `a`, generated `b`".

#include <optional>
#include <string>
#include <string_view>

namespace vorin {

// None when the texts are equal.
std::optional<std::string> first_difference(std::string_view committed, std::string_view generated);

}  // namespace vorin
