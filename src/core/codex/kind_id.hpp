#pragma once
// The id of a custom codex kind: it names the kind's folder below
// "codex/custom" and ends its type tag.

#include <string_view>

namespace vorin {

// 1 to 40 bytes of a-z, 0-9 and "-", neither beginning nor ending with "-",
// and none of the built-in kind words, "scene", "custom" or a device name.
bool is_valid_kind_id(std::string_view text);

}  // namespace vorin
