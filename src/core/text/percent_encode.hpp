#pragma once
// Percent-encoding one URL component: ASCII letters, digits and "-._~" stay,
// every other byte becomes "%XX" in upper-case hexadecimal.

#include <string>
#include <string_view>

namespace vorin {

std::string percent_encode_component(std::string_view text);

}  // namespace vorin
