#pragma once
// The names of every command the front end may call, grouped by the area
// that implements them. Names are matched byte for byte.

#include <span>
#include <string_view>

namespace vorin {

inline constexpr std::size_t kCommandCount = 169;

std::span<const std::string_view> command_names();
bool is_command_name(std::string_view name);

}  // namespace vorin
