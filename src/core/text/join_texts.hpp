#pragma once
// Texts joined with a separator between each two.

#include <span>
#include <string>
#include <string_view>

namespace vorin {

std::string join_texts(std::span<const std::string> texts, std::string_view separator);

}  // namespace vorin
