#pragma once
// The cleaning of every text placed in an exported book: tab, line feed and
// carriage return stay; vertical tab and form feed become a space; every other
// control character below U+0020, U+FFFE and U+FFFF go.

#include <string>
#include <string_view>

namespace vorin {

std::string clean_text(std::string_view text);

}  // namespace vorin
