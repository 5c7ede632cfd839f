#pragma once
// The shell operations the page may call: granted to the window "main" only.

#include <span>
#include <string_view>

namespace vorin {

// The 119 granted operations, named "<area>.<operation>".
std::span<const std::string_view> shell_capability();

bool is_shell_operation_granted(std::string_view operation, std::string_view window_label);

}  // namespace vorin
