#pragma once
// The device label: a short name of this installation that names its
// statistics log ("b-ro-pc-4k2x").

#include <string>
#include <string_view>

namespace vorin {

// The host name as a slug (at most 24 characters, "device" when empty), "-"
// and the suffix (four characters of a fresh object id).
std::string stats_device_label(std::string_view host, std::string_view suffix);

// 1 to 40 bytes of "a"-"z", "0"-"9" and "-".
bool is_short_token(std::string_view text);

}  // namespace vorin
