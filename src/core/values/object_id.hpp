#pragma once
// Object ids: 8 characters, a letter then 7 letters or digits, drawn from an
// alphabet without i, l, o and u (so an id never starts with a digit).

#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace vorin {

inline constexpr std::string_view kIdFirstChars = "abcdefghjkmnpqrstvwxyz";
inline constexpr std::string_view kIdChars = "0123456789abcdefghjkmnpqrstvwxyz";
inline constexpr std::size_t kObjectIdLength = 8;

// A fresh random id that `is_taken` does not report as taken; draws again,
// without limit, while it does.
std::string new_object_id(const std::function<bool(std::string_view)>& is_taken);

// A fresh random id, with no test (for the first id of a new collection).
std::string new_object_id();

// A fresh id for a plot column: in neither the ids in use nor those the caller
// issued before in the same change.
std::string new_object_id_plot(const std::set<std::string, std::less<>>& in_use,
                               const std::set<std::string, std::less<>>& issued);

// Ids read from file names, links and stored data are used only when this
// holds: 1 to 64 bytes, each an ASCII letter, digit, "-" or "_".
bool is_safe_id(std::string_view text);

}  // namespace vorin
