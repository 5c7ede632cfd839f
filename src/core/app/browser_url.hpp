#pragma once
// Which addresses the page may hand to the desktop browser: links on cards and
// in notes come from files the writer did not necessarily write, so only a web
// address is opened, never a local file, a script or another program's scheme.

#include <optional>
#include <string>
#include <string_view>

namespace vorin {

// The address, trimmed, when it is an absolute http or https address with a
// host, no user or password, and no white space or control character in it; else none.
std::optional<std::string> browser_url(std::string_view text);

}  // namespace vorin
