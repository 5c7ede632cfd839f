#pragma once
// Plain file and folder names, and the device names some systems reserve.

#include <string_view>

namespace vorin {

// con, prn, aux, nul, com1 to com9 and lpt1 to lpt9, in any ASCII case.
bool is_reserved_device_name(std::string_view name);

// One plain file or folder name: not empty, no "/" or NUL, not "." or "..". The
// strict form, for names from outside, also refuses "\" and ":", a name
// ending in "." or " ", and a reserved device name before the first "."
// (trailing spaces ignored: "Aux .md" is refused, "console" accepted).
bool is_plain_path_component(std::string_view text, bool strict);

}  // namespace vorin
