#pragma once
// Where a page call goes: the shell's own operations ("shell:<area>.<operation>") and the
// shell-side commands (`fonts_list`, `window_vibrancy_set`) are answered here; every other name
// goes to the command layer.

#include <string>

#include "shell/shell_state.hpp"

namespace vorin {

void dispatch_page_call(Shell& shell, std::string cmd, std::string args_json, ReplyFn reply);

// The rejections the page sees.
void reject_with_error(const ReplyFn& reply, std::string_view kind, const std::string& message);
// "invalid args `{key}` for command `{cmd}`: {reason}" as a plain JSON text.
void reject_invalid_args(const ReplyFn& reply, std::string_view key, std::string_view cmd, std::string_view reason);

// The shell's own operations (shell_operations.cpp) and commands (shell_commands.cpp).
void run_shell_operation(Shell& shell, const std::string& operation, const std::string& args_json,
                         const ReplyFn& reply);
bool run_shell_command(Shell& shell, const std::string& cmd, const std::string& args_json, const ReplyFn& reply);

}  // namespace vorin
