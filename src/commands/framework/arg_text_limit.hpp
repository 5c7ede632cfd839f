#pragma once
// How long a text a command argument may hold. Every text anywhere in an
// argument's value (a title, a name, a search, a key of a map) is refused past
// kArgTextLimit, before the argument is read; the few arguments that carry a
// document body or a file declare a larger limit of their own.

#include <cstddef>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/app_error.hpp"

namespace vorin {

// Longer than any title, name, synopsis or replacement a writer gives.
inline constexpr std::size_t kArgTextLimit = 64 * 1024;
// A document's body (what a document file may hold).
inline constexpr std::size_t kArgBodyLimit = 20 * 1024 * 1024;
// A file handed over as a data URL: a research file of up to 100 MiB in Base64, with its header.
inline constexpr std::size_t kArgFileDataLimit = 140 * 1024 * 1024;
// The text of one card of a board.
inline constexpr std::size_t kArgCardTextLimit = 1024 * 1024;

// None, or the `invalid` refusal naming the argument and the limit when a text
// in `value` is longer than `limit` bytes: "`title` is longer than 64 KB", or for
// a text inside a record or list, "`patch` holds a text longer than 64 KB".
std::optional<AppError> arg_text_refusal(std::string_view key, const nlohmann::json& value, std::size_t limit);

}  // namespace vorin
