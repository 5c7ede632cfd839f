#pragma once
// Removing the reasoning text a model writes into its answer between "<think>"
// and "</think>". Lenient (local and custom endpoints, whose models may leave
// out the opening tag) also drops reasoning before a lone "</think>".

#include <string>
#include <string_view>

namespace vorin {

std::string strip_think(std::string_view answer, bool lenient);

}  // namespace vorin
