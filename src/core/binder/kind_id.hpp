#pragma once
// The id of a custom codex kind: it names the kind's folder below
// "codex/custom" and ends its type tag.

#include <string>
#include <string_view>
#include <vector>

namespace vorin {

// 1 to 40 bytes of a-z, 0-9 and "-", neither beginning nor ending with "-",
// and none of the built-in kind words, "scene", "custom" or a device name.
bool is_valid_kind_id(std::string_view text);

// A free id for a kind of this (cleaned) display name: its ASCII letters and
// digits in lower case, every other run of characters one "-" (accents
// dropped), at most 40 bytes, "kind" when nothing is left; "-2", "-3", ...
// appended while it is reserved or taken (ASCII case ignored).
std::string new_kind_id(std::string_view name, const std::vector<std::string>& taken);

}  // namespace vorin
