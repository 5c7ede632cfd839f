#pragma once
// Spaces inside the braces of inline mappings: {id: a, name: B} becomes
// { id: a, name: B }; an empty pair stays "{}"; quoted texts are copied as
// they are.

#include <string>
#include <string_view>

namespace vorin {

std::string pad_flow_braces(std::string_view text);

}  // namespace vorin
