#pragma once
// The program's URI schemes: "vorin" serves the embedded front end (the app origin) and
// "vorin-asset" serves pictures and research PDFs of the open project.

#include "shell/shell_state.hpp"

namespace vorin {

void register_schemes(Shell& shell, WebKitWebContext* context);

// The page with the policy as a meta element right after <head>.
std::string with_policy_meta(const std::string& html, const std::string& policy);

}  // namespace vorin
